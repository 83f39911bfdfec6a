#pragma once

#include <functional>

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// Calls a function once, as an instant step of a sequence.
class CallFunc final : public FiniteTimeAction {
public:
    static CallFunc* create(std::function<void()> function);
    void update(float progress) override;

private:
    explicit CallFunc(std::function<void()> function);
    friend class Creation;
    std::function<void()> function_;
    bool called_ = false;
};

}  // namespace engine
