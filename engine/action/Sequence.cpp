/*
 * Converts overall progress back to seconds and hands each child its own share of it. Only the
 * current child is started; it is stopped before the next one starts, so each child reads its
 * target's state as the previous one left it. One update can run through several children when a
 * frame is long or durations are 0.
 */
#include "engine/action/Sequence.h"

#include "engine/base/Create.h"
#include "engine/base/TimeEpsilon.h"

#include <algorithm>

namespace engine {

Sequence::Sequence(std::vector<FiniteTimeAction*> actions, float duration)
    : FiniteTimeAction(duration), actions_(std::move(actions)) {
    for (auto* a : actions_)
        a->retain();
}

Sequence::~Sequence() {
    for (auto* a : actions_)
        a->release();
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    std::vector<FiniteTimeAction*> list;
    float duration = 0;
    for (auto* a : actions) {
        // Null entries are skipped and add no time.
        if (a) {
            list.push_back(a);
            duration += a->duration();
        }
    }
    return engine::create<Sequence>(std::move(list), duration);
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) {
        actions_[current_]->stop();
    }
    // Moving past the last child keeps a later update() from starting another one.
    current_ = actions_.size();
    FiniteTimeAction::stop();
}

void Sequence::update(float progress) {
    const double time = static_cast<double>(progress) * duration();
    double start = 0;
    for (size_t i = 0; i < current_; ++i)
        start += actions_[i]->duration();
    while (current_ < actions_.size()) {
        Node* node = target();
        if (!node) {
            return;  // stopped by one of its own steps
        }
        FiniteTimeAction* action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(node);
            currentStarted_ = true;
        }
        const double d = action->duration();
        // Progress 1 finishes every remaining child, even if rounding leaves the summed durations
        // slightly above the time.
        const bool finished = progress >= 1.0f || time + kTimeEpsilon >= start + d;
        // With durations 0.5, 0 and 1, a time of 0.6 gives the first two children 1 and the third
        // 0.1.
        const double local = (d <= 0 || finished) ? 1.0 : std::clamp((time - start) / d, 0.0, 1.0);
        action->retain();  // its own step may stop and release this sequence
        action->update(static_cast<float>(local));
        const bool stillRunning = target() != nullptr;
        // If the step stopped the sequence, stop() has already dealt with this child and moved
        // current_ to the end.
        if (finished && stillRunning) {
            action->stop();
            ++current_;
            currentStarted_ = false;
            start += d;
        }
        action->release();
        if (!finished || !stillRunning) {
            return;
        }
    }
}

}  // namespace engine
