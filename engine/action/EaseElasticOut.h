#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// Runs an action with an elastic ease-out curve: it overshoots and settles.
class EaseElasticOut final : public FiniteTimeAction {
public:
    static EaseElasticOut* create(FiniteTimeAction* inner, float period = 0.3f);
    ~EaseElasticOut() override;

    // The curve itself: 0 at 0, 1 at 1, overshooting in between.
    static float ease(float t, float period);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    EaseElasticOut(FiniteTimeAction* inner, float period);
    friend class Creation;
    FiniteTimeAction* inner_;
    float period_;
};

}  // namespace engine
