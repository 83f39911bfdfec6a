#include "engine/action/CallFunc.h"

namespace engine {

CallFunc::CallFunc(std::function<void()> function)
    : FiniteTimeAction(0), function_(std::move(function)) {}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc(std::move(function));
    action->autorelease();
    return action;
}

void CallFunc::update(float progress) {
    if (called_ || progress < 1.0f) {
        return;
    }
    called_ = true;
    if (function_) {
        function_();
    }
}

}  // namespace engine
