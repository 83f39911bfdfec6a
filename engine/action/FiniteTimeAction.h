#pragma once

#include "engine/action/Action.h"

namespace engine {

// An action with a duration in seconds. Its effect at any moment is a pure
// function of progress (0 at the start, 1 at the end), applied by update();
// step() turns elapsed time into progress. A duration of 0 is instant: the
// first step applies progress 1 and the action is done.
class FiniteTimeAction : public Action {
public:
    float duration() const { return duration_; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    // Applies the effect at `progress` in [0, 1].
    virtual void update(float progress) = 0;

protected:
    explicit FiniteTimeAction(float duration);

private:
    float duration_;
    double elapsed_ = 0;
    bool stepped_ = false;
};

}  // namespace engine
