/*
 * Drives a small state machine over the held fingers and queues on the stage what each change
 * means. Landings take the mode from Idle to Touch to Pinch, lifting one of the first two fingers
 * takes Pinch to Spent, and an empty list brings back Idle. A pinch finger's last position goes
 * through fingerMoved before the finger is dropped, so its final step is still heard.
 */
#include "engine/input/FingerTracker.h"

#include <algorithm>

#include "engine/input/ZoomGesture.h"
#include "engine/Stage.h"

namespace engine {

FingerTracker::Finger* FingerTracker::find(int64_t id) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [id](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

// Needs two held fingers, which Pinch mode ensures for its callers.
Vec2 FingerTracker::centre() const {
    return (fingers_[0].location + fingers_[1].location) * 0.5f;
}

float FingerTracker::spread() const {
    return fingers_[0].location.distance(fingers_[1].location);
}

void FingerTracker::fingerDown(int64_t id, Vec2 location) {
    if (find(id)) {
        fingerMoved(id, location);  // a finger that is down already cannot land again
        return;
    }
    fingers_.push_back({id, location});
    Stage* stage = Stage::instance();
    switch (mode_) {
        case Mode::Idle:
            mode_ = Mode::Touch;
            stage->queueTouch(TouchPhase::Began, location);
            break;
        case Mode::Touch:
            mode_ = Mode::Pinch;
            // Sent at the first finger's last place, not where the second one landed.
            stage->queueTouch(TouchPhase::Cancelled, fingers_[0].location);
            break;
        case Mode::Pinch:
        case Mode::Spent:
            break;
    }
}

void FingerTracker::fingerMoved(int64_t id, Vec2 location) {
    Finger* finger = find(id);
    if (!finger || finger->location == location)
        return;
    // A third finger has its location updated but queues nothing.
    const bool pinching = mode_ == Mode::Pinch && finger - fingers_.data() < 2;
    // Measured before the location changes, since the gesture is the difference. With fingers at x
    // 100 and 200, moving the second to 220 gives centre 150, pan 10 and factor 1.2.
    const Vec2 centreBefore = pinching ? centre() : Vec2();
    const float spreadBefore = pinching ? spread() : 0;
    finger->location = location;
    if (mode_ == Mode::Touch) {
        Stage::instance()->queueTouch(TouchPhase::Moved, location);
    } else if (pinching) {
        const float spreadAfter = spread();
        const float factor =
            spreadBefore < kMinSpread || spreadAfter < kMinSpread ? 1 : spreadAfter / spreadBefore;
        Stage::instance()->queueZoom({centreBefore, centre() - centreBefore, factor});
    }
}

void FingerTracker::fingerUp(int64_t id, Vec2 location) {
    Finger* finger = find(id);
    if (!finger)
        return;
    if (mode_ == Mode::Pinch)
        fingerMoved(id, location);
    // Worked out before the erase, which leaves `finger` pointing at another element or past the
    // end.
    const bool pinchFinger = finger - fingers_.data() < 2;
    fingers_.erase(fingers_.begin() + (finger - fingers_.data()));
    if (mode_ == Mode::Touch) {
        Stage::instance()->queueTouch(TouchPhase::Ended, location);
    } else if (mode_ == Mode::Pinch && pinchFinger) {
        mode_ = Mode::Spent;
    }
    if (fingers_.empty())
        mode_ = Mode::Idle;
}

void FingerTracker::reset() {
    if (mode_ == Mode::Touch)
        Stage::instance()->queueTouch(TouchPhase::Cancelled, fingers_.front().location);
    fingers_.clear();
    mode_ = Mode::Idle;
}

}  // namespace engine
