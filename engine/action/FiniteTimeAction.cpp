#include "engine/action/FiniteTimeAction.h"

#include <algorithm>

namespace engine {
namespace {
constexpr double kEpsilon = 1e-6;
}

FiniteTimeAction::FiniteTimeAction(float duration) : duration_(std::max(0.0f, duration)) {}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    stepped_ = false;
}

void FiniteTimeAction::step(float dt) {
    stepped_ = true;
    elapsed_ += dt;
    if (duration_ <= 0 || elapsed_ + kEpsilon >= duration_) {
        update(1.0f);
    } else {
        update(static_cast<float>(elapsed_ / duration_));
    }
}

bool FiniteTimeAction::isDone() const {
    return stepped_ && (duration_ <= 0 || elapsed_ + kEpsilon >= duration_);
}

}  // namespace engine
