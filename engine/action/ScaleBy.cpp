/*
 * Derives the end scale from the scale at the start.
 */
#include "engine/action/ScaleBy.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return engine::create<ScaleBy>(duration, factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start scale the base has just read: 2 times factor 1.5 ends at 3.
    setEnd(startX_ * factorX_, startY_ * factorY_);
}

}  // namespace engine
