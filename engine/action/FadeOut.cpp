/*
 * Records the opacity at the start and scales it down by the remaining progress.
 */
#include "engine/action/FadeOut.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    return engine::create<FadeOut>(duration);
}

void FadeOut::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->opacity();
}

void FadeOut::update(float progress) {
    if (Node* node = target()) {
        // Rounds to the nearest step: a start of 200 at progress 0.25 gives 150.
        node->setOpacity(static_cast<uint8_t>(std::lround(start_ * (1.0f - progress))));
    }
}

}  // namespace engine
