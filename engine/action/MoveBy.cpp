/*
 * Places the target at an offset from its recorded start, computed afresh on each update so that
 * rounding errors do not add up.
 */
#include "engine/action/MoveBy.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return engine::create<MoveBy>(duration, delta);
}

void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->position();
}

void MoveBy::update(float progress) {
    if (Node* node = target()) {
        node->setPosition(start_ + delta_ * progress);
    }
}

}  // namespace engine
