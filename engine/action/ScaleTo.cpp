/*
 * Interpolates each axis separately between the scale read at the start and the end scale, so at
 * progress 0.5 a change from 1 to 3 stands at 2.
 */
#include "engine/action/ScaleTo.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return engine::create<ScaleTo>(duration, scaleX, scaleY);
}

void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float progress) {
    if (Node* node = target()) {
        node->setScaleX(startX_ + (endX_ - startX_) * progress);
        node->setScaleY(startY_ + (endY_ - startY_) * progress);
    }
}

}  // namespace engine
