/*
 * Builds rotations, bounds transformed rectangles and inverts transforms.
 */
#include "engine/base/Affine.h"

#include <algorithm>
#include <cmath>

namespace engine {

Affine Affine::rotation(float degrees) {
    const float radians = degrees * 3.14159265358979f / 180.0f;
    const float s = std::sin(radians);
    const float co = std::cos(radians);
    // Clockwise in y-up coordinates: (1, 0) turns towards (0, -1).
    return {co, -s, s, co, 0, 0};
}

Rect Affine::apply(const Rect& r) const {
    // All four corners are needed, since a rotation or flip can make a different corner the
    // smallest or largest.
    const Vec2 p[4] = {apply(Vec2(r.minX(), r.minY())), apply(Vec2(r.maxX(), r.minY())),
                       apply(Vec2(r.minX(), r.maxY())), apply(Vec2(r.maxX(), r.maxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) {
        return identity();
    }
    const float inv = 1.0f / det;
    // The offset is negated and passed through the inverted linear part: for scale 2 and tx 10,
    // the inverse has scale 0.5 and tx -5, taking 16 back to 3.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine
