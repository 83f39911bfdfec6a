/*
 * Turns a destination into a distance when the action starts, not when it is created, and leaves
 * the motion to MoveBy.
 */
#include "engine/action/MoveTo.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return engine::create<MoveTo>(duration, position);
}

void MoveTo::startWithTarget(Node* target) {
    setDelta(end_ - target->position());
    MoveBy::startWithTarget(target);
}

}  // namespace engine
