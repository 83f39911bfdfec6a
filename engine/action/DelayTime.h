#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// Does nothing for a while.
class DelayTime final : public FiniteTimeAction {
public:
    static DelayTime* create(float duration);
    void update(float progress) override {}

private:
    using FiniteTimeAction::FiniteTimeAction;
    friend class Creation;
};

}  // namespace engine
