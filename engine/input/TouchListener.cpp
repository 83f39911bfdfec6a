/*
 * Makes touch listeners and, as the last step of listenFor, binds them to their node in the
 * stage's dispatcher.
 */
#include "engine/input/TouchListener.h"

#include "engine/base/Create.h"
#include "engine/input/EventDispatcher.h"
#include "engine/Stage.h"

namespace engine {

TouchListener* TouchListener::create() {
    return engine::create<TouchListener>();
}

void TouchListener::addFor(Node* node) {
    Stage::instance()->eventDispatcher().addListener(this, node);
}

}  // namespace engine
