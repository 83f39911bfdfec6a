/*
 * Runs timed callbacks, each identified by its target node and key. Every update() adds the frame
 * time to the timers that are neither dead nor paused and calls those that are due. Removal by
 * target or key only marks a timer dead, and update() erases the dead ones after its loop, so
 * callbacks may schedule and unschedule freely while it runs.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/base/TimeEpsilon.h"
#include "engine/scene/Node.h"

namespace engine {

struct Scheduler::Timer {
    Node* target = nullptr;
    std::string key;
    Callback callback;
    double interval = 0;
    double delay = 0;
    unsigned repeat = 0;
    unsigned fired = 0;
    double elapsed = 0;
    bool paused = false;
    bool dead = false;
    uint64_t startFrame = 0;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Passes over dead timers, so a key is free again as soon as its timer is marked. The pointer
// holds until the timer is erased.
Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) const {
    for (const auto& t : timers_) {
        if (!t->dead && t->target == target && t->key == key) {
            return t.get();
        }
    }
    return nullptr;
}

void Scheduler::schedule(Node* target, const std::string& key, Callback callback, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (Timer* old = find(target, key)) {
        old->dead = true;
        old->callback = nullptr;
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    // Negative times become 0; an interval of 0 fires at every update that considers the timer.
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->paused = paused;
    timer->startFrame = frame_;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Timer* t = find(target, key)) {
        t->dead = true;
    }
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : timers_) {
        if (t->target == target) {
            t->dead = true;
        }
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

size_t Scheduler::timerCount(const Node* target) const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [&](const auto& t) {
        return !t->dead && t->target == target;
    }));
}

void Scheduler::pauseTarget(Node* target) {
    for (auto& t : timers_) {
        if (t->target == target) {
            t->paused = true;
        }
    }
}

void Scheduler::resumeTarget(Node* target) {
    for (auto& t : timers_) {
        if (t->target == target && t->paused) {
            t->paused = false;
            // Only timers that were paused are held back until frame_ moves on; elapsed keeps the
            // time gathered before the pause.
            t->startFrame = frame_;
        }
    }
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Timers added by callbacks land behind `count` and wait for the next frame.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || t->paused || t->startFrame >= frame_) {
            continue;
        }
        t->elapsed += dt;
        // A positive delay stands in for the interval before the first call: delay 2 and interval
        // 0.5 fire at about 2, 2.5 and 3 seconds.
        const double due = (t->fired == 0 && t->delay > 0) ? t->delay : t->interval;
        if (t->elapsed + kTimeEpsilon < due) {
            continue;
        }
        const float passed = static_cast<float>(t->elapsed);
        t->elapsed -= due;
        // A small overshoot is carried over, a whole missed interval is dropped. At interval 0.5,
        // an elapsed 0.6 leaves 0.1, while 1.3 leaves 0.8 and is reset to 0, so there is no burst
        // of late calls.
        if (t->elapsed + kTimeEpsilon >= t->interval) {
            t->elapsed = 0;
        }
        ++t->fired;
        // Repeat counts the calls after the first, so repeat 2 gives three. Being dead before its
        // last call, the timer lets the callback schedule the same key anew.
        if (t->repeat != kRepeatForever && t->fired > t->repeat) {
            t->dead = true;
        }
        // Keep the target alive through its own callback, which may remove it.
        Node* target = t->target;
        if (target) {
            target->retain();
        }
        Callback callback = t->callback;  // the timer may be replaced meanwhile
        callback(passed);
        if (target) {
            // May destroy the target, whose destructor calls unscheduleAll(); that only marks
            // timers, so the loop's indices stay valid.
            target->release();
        }
    }
    updating_ = false;
    std::erase_if(timers_, [](const auto& t) { return t->dead; });
}

void Scheduler::clear() {
    // During an update the list must keep its length, as the loop still indexes up to the count it
    // took at the start.
    if (updating_) {
        for (auto& t : timers_)
            t->dead = true;
    } else {
        timers_.clear();
    }
}

}  // namespace engine
