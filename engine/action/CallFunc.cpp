/*
 * Ignores progress until it reaches 1, then runs the stored function.
 */
#include "engine/action/CallFunc.h"

#include "engine/base/Create.h"

namespace engine {

CallFunc::CallFunc(std::function<void()> function)
    : FiniteTimeAction(0), function_(std::move(function)) {}

CallFunc* CallFunc::create(std::function<void()> function) {
    return engine::create<CallFunc>(std::move(function));
}

void CallFunc::update(float progress) {
    if (called_ || progress < 1.0f) {
        return;
    }
    // Set before the call, so an update made from within the function cannot run it twice.
    called_ = true;
    if (function_) {
        function_();
    }
}

}  // namespace engine
