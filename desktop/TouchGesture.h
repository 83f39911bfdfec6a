#pragma once

#include "engine/base/Geometry.h"

// One finger gesture played out over frames through the stage's touch queue,
// as the platform would deliver a real finger: a tap (down, held, up at the
// same point) or a drag (down, a move every frame along the line, up at the
// end). Each step() queues what is due in the frame that runs now; the stage
// delivers it at the start of the next frame.
class TouchGesture final {
public:
    static TouchGesture tap(engine::Vec2 at, float holdSeconds);
    static TouchGesture drag(engine::Vec2 from, engine::Vec2 to, float seconds);

    // Queues this frame's touch; `dt` is the time since the last step. True
    // once the finger is up (the last step has queued the release).
    bool step(float dt);
    bool isDone() const { return finger_ == Finger::Lifted; }

    engine::Vec2 from() const { return from_; }
    engine::Vec2 to() const { return to_; }

private:
    enum class Finger { Waiting, Down, Lifted };
    TouchGesture(engine::Vec2 from, engine::Vec2 to, float seconds, bool moves)
        : from_(from), to_(to), seconds_(seconds), moves_(moves) {}

    engine::Vec2 from_;
    engine::Vec2 to_;
    float seconds_;
    bool moves_;
    float elapsed_ = 0;
    Finger finger_ = Finger::Waiting;
};
