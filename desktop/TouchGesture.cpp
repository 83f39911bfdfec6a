/*
 * Plays a tap or a drag as a small state machine, one step at a time, queueing touches on the
 * stage. Time counts from the second step on, so press and release fall in different steps even
 * for a zero duration.
 */
#include "TouchGesture.h"

#include <algorithm>

#include "engine/Stage.h"

TouchGesture TouchGesture::tap(engine::Vec2 at, float holdSeconds) {
    return TouchGesture(at, at, holdSeconds, false);
}

TouchGesture TouchGesture::drag(engine::Vec2 from, engine::Vec2 to, float seconds) {
    return TouchGesture(from, to, seconds, true);
}

bool TouchGesture::step(float dt) {
    engine::Stage* stage = engine::Stage::instance();
    switch (finger_) {
        case Finger::Waiting:
            stage->queueTouch(engine::TouchPhase::Began, from_);
            finger_ = Finger::Down;
            return false;
        case Finger::Down:
            elapsed_ += dt;
            if (elapsed_ < seconds_) {
                if (moves_) {
                    // After 0.125 s of a 0.5 s drag f is 0.25, a quarter of the way.
                    const float f = std::clamp(elapsed_ / seconds_, 0.0f, 1.0f);
                    stage->queueTouch(engine::TouchPhase::Moved, from_ + (to_ - from_) * f);
                }
                return false;
            }
            // The last step can overshoot the duration, so the finger is put exactly on the end
            // point before it lifts.
            if (moves_)
                stage->queueTouch(engine::TouchPhase::Moved, to_);
            stage->queueTouch(engine::TouchPhase::Ended, to_);
            finger_ = Finger::Lifted;
            return true;
        case Finger::Lifted:
            return true;
    }
    return true;
}
