#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine identity() { return {}; }
    static constexpr Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Affine scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Rotation by `degrees`, clockwise positive in a y-up frame.
    static Affine rotation(float degrees);

    // The transform that applies `inner` first and then this one.
    constexpr Affine operator*(const Affine& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Axis-aligned box of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // Inverse; the identity when the transform is singular.
    Affine inverse() const;
    constexpr bool operator==(const Affine&) const = default;
};

}  // namespace engine
