/*
 * Builds a node sized to the window as it is at init, whose position ignores its centred anchor
 * point.
 */
#include "engine/scene/Layer.h"

#include "engine/base/Create.h"
#include "engine/Stage.h"

namespace engine {

Layer* Layer::create() {
    return engine::create<Layer>(&Layer::init);
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Stage::instance()->windowSize());
    return true;
}

}  // namespace engine
