#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// Fades the target from its opacity at the start to fully transparent.
class FadeOut final : public FiniteTimeAction {
public:
    static FadeOut* create(float duration);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    using FiniteTimeAction::FiniteTimeAction;
    friend class Creation;
    float start_ = 255;
};

}  // namespace engine
