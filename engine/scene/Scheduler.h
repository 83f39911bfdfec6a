#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// Timed callbacks, called in the order in which they were scheduled. A timer
// belongs to a target node and runs only while the target is resumed (on the
// stage); a timer without target always runs. A timer scheduled or resumed
// during a frame first advances on the next frame, so a repeating callback
// with interval T fires first T after it started. At most one call per timer
// and frame: a long frame does not cause a burst of calls.
class Scheduler final {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();

    // Interval 0 calls every frame. The first call comes `delay` seconds after
    // the start when delay > 0, else `interval` seconds after it; then every
    // `interval`; `repeat` further calls after the first. Replaces a timer of
    // the same target and key.
    void schedule(Node* target, const std::string& key, Callback callback, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    size_t timerCount(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Advances every running timer by dt, firing those that are due.
    // Numbers the frame that starts; what is added or resumed during it
    // first advances in the next one.
    void beginFrame(uint64_t frame) { frame_ = frame; }
    void update(float dt);
    // Drops every timer (stage shutdown).
    void clear();

private:
    struct Timer;
    Timer* find(const Node* target, const std::string& key) const;

    std::vector<std::unique_ptr<Timer>> timers_;
    uint64_t frame_ = 0;
    bool updating_ = false;
};

}  // namespace engine
