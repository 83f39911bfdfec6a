#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// Runs actions one after the other; lasts as long as their durations added.
// An action of duration 0 runs when its turn comes, in the same frame as the
// end of the one before it.
class Sequence final : public FiniteTimeAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    Sequence(std::vector<FiniteTimeAction*> actions, float duration);
    friend class Creation;

    std::vector<FiniteTimeAction*> actions_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace engine
