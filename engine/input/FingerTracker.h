#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// Turns the fingers on a touch screen into what the stage hears (locations in design units).
// The first finger down is the touch. A second finger cancels that touch, so it is never
// judged as a tap, and makes the two fingers a pinch: each move of either is a zoom gesture
// about the point between them, scaled by how much farther apart they are and panned by how
// far that point moved. Once a touch has been cancelled for a pinch no finger is a touch
// again until every finger is lifted; more fingers than two are held but not heard.
class FingerTracker final {
public:
    // Fingers closer than this (design units) give no scale, only a pan.
    static constexpr float kMinSpread = 1.0f;

    void fingerDown(int64_t id, Vec2 location);
    void fingerMoved(int64_t id, Vec2 location);
    void fingerUp(int64_t id, Vec2 location);
    // Forgets every finger, cancelling the touch if there is one: for fingers whose lifting
    // was never heard (the app went to the background, or the screen says none is down).
    void reset();
    // Fingers held now.
    size_t fingerCount() const { return fingers_.size(); }
    // True from a second finger's landing until every finger is lifted.
    bool isPinching() const { return mode_ == Mode::Pinch || mode_ == Mode::Spent; }

private:
    enum class Mode { Idle, Touch, Pinch, Spent };
    struct Finger {
        int64_t id;
        Vec2 location;
    };

    Finger* find(int64_t id);
    // The point between the two pinching fingers and their distance.
    Vec2 centre() const;
    float spread() const;

    // In the order they went down; the first two pinch.
    std::vector<Finger> fingers_;
    Mode mode_ = Mode::Idle;
};

}  // namespace engine
