#pragma once

#include <cmath>

#include "engine/base/Geometry.h"

namespace engine {

// One step of a two-finger pinch, a turn of the mouse wheel or a trackpad pinch: what lies
// under `centre` is scaled by `factor` about it and then moved by `pan`. Design units, origin
// bottom-left, y up.
struct ZoomGesture {
    // One notch of the mouse wheel scales by this; a fraction of a notch (a precise wheel or a
    // trackpad) by the matching power.
    static constexpr float kWheelNotchFactor = 1.1f;

    Vec2 centre;
    Vec2 pan;
    float factor = 1;

    // A turn of `notches` (positive away from the user: zoom in) with the pointer at `at`.
    static ZoomGesture wheel(Vec2 at, float notches) {
        return {at, Vec2(), std::pow(kWheelNotchFactor, notches)};
    }
};

}  // namespace engine
