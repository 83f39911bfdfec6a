/*
 * Accumulates frame times and turns them into progress for update(), ending on exactly 1 even when
 * the last frame overshoots.
 */
#include "engine/action/FiniteTimeAction.h"

#include <algorithm>

#include "engine/base/TimeEpsilon.h"

namespace engine {

FiniteTimeAction::FiniteTimeAction(float duration) : duration_(std::max(0.0f, duration)) {}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    stepped_ = false;
}

void FiniteTimeAction::step(float dt) {
    stepped_ = true;
    elapsed_ += dt;
    if (duration_ <= 0 || elapsed_ + kTimeEpsilon >= duration_) {
        update(1.0f);
    } else {
        update(static_cast<float>(elapsed_ / duration_));
    }
}

bool FiniteTimeAction::isDone() const {
    // Without stepped_, an action of duration 0 would count as done before its effect was applied.
    return stepped_ && (duration_ <= 0 || elapsed_ + kTimeEpsilon >= duration_);
}

}  // namespace engine
