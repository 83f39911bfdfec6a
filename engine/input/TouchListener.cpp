#include "engine/input/TouchListener.h"

#include "engine/input/EventDispatcher.h"
#include "engine/Stage.h"

namespace engine {

TouchListener* TouchListener::create() {
    auto* listener = new TouchListener();
    listener->autorelease();
    return listener;
}

void TouchListener::addFor(Node* node) {
    Stage::instance()->eventDispatcher().addListener(this, node);
}

}  // namespace engine
