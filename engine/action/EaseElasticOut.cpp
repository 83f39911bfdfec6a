/*
 * Bends the progress it receives and passes it to an inner action, which it retains and starts and
 * stops along with itself.
 */
#include "engine/action/EaseElasticOut.h"

#include "engine/base/Create.h"

#include <cmath>

namespace engine {

EaseElasticOut::EaseElasticOut(FiniteTimeAction* inner, float period)
    : FiniteTimeAction(inner->duration()), inner_(inner), period_(period > 0 ? period : 0.3f) {
    inner_->retain();
}

EaseElasticOut::~EaseElasticOut() {
    inner_->release();
}

EaseElasticOut* EaseElasticOut::create(FiniteTimeAction* inner, float period) {
    if (!inner) {
        return nullptr;
    }
    return engine::create<EaseElasticOut>(inner, period);
}

float EaseElasticOut::ease(float t, float period) {
    // The ends are pinned because the formula only comes close to 1 at t = 1.
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    constexpr float kTwoPi = 6.28318530718f;
    const float shift = period / 4;
    // With period 0.3, t = 0.15 gives a sine of 1 and a result of about 1.35.
    return std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / period) + 1.0f;
}

void EaseElasticOut::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseElasticOut::stop() {
    inner_->stop();
    FiniteTimeAction::stop();
}

void EaseElasticOut::update(float progress) {
    inner_->update(ease(progress, period_));
}

}  // namespace engine
