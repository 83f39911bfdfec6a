#include "engine/platform/sdl/ScaledRectCopy.h"

#include <cmath>

#include "engine/platform/sdl/LinearStretch.h"

namespace engine {
namespace {

bool sameTint(const Vertex& a, const Vertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool fits(int side) {
    return side >= 1 && side <= LinearStretch::kMaxSide;
}

// SDL_UpperBlitScaled's cut of one axis of the place [to0, to1) (from the clip's start) to the
// clip's `size`: the source edges [from0, from1) move by the share of the place cut away.
void cutAxis(double& to0, double& to1, double& from0, double& from1, double scale, int size) {
    if (to0 < 0) {
        from0 -= to0 / scale;
        to0 = 0;
    }
    if (to1 > size) {
        from1 -= (to1 - size) / scale;
        to1 = size;
    }
}

// SDL_UpperBlitScaled's cut of `part` (of a `textureWidth` x `textureHeight` picture) and of its
// place `to` by the clip, both then rounded to whole pixels.
std::optional<ScaledRectCopy> cutByClip(const SDL_Rect& part, const SDL_Rect& to, int textureWidth,
                                        int textureHeight, const SDL_Rect& clip) {
    double toX0 = to.x - clip.x;
    double toY0 = to.y - clip.y;
    double toX1 = toX0 + to.w;
    double toY1 = toY0 + to.h;
    double fromX0 = part.x;
    double fromY0 = part.y;
    double fromX1 = fromX0 + part.w;
    double fromY1 = fromY0 + part.h;
    cutAxis(toX0, toX1, fromX0, fromX1, static_cast<double>(to.w) / part.w, clip.w);
    cutAxis(toY0, toY1, fromY0, fromY1, static_cast<double>(to.h) / part.h, clip.h);
    const auto whole = [](double x) { return static_cast<int>(std::round(x)); };
    SDL_Rect from{whole(fromX0), whole(fromY0), whole(fromX1 - fromX0), whole(fromY1 - fromY0)};
    SDL_Rect into{whole(toX0 + clip.x), whole(toY0 + clip.y), whole(toX1 - toX0),
                  whole(toY1 - toY0)};
    const SDL_Rect picture{0, 0, textureWidth, textureHeight};
    SDL_IntersectRect(&picture, &from, &from);
    SDL_IntersectRect(&clip, &into, &into);
    if (!fits(from.w) || !fits(from.h) || !fits(into.w) || !fits(into.h)) {
        return std::nullopt;
    }
    return ScaledRectCopy{from, into.w, into.h, {into.x, into.y}, {0, 0, into.w, into.h}};
}

}  // namespace

std::optional<ScaledRectCopy> ScaledRectCopy::of(std::span<const Vertex, 4> corners,
                                                 int textureWidth, int textureHeight,
                                                 const SDL_Rect& viewport, int targetWidth,
                                                 int targetHeight, const SDL_Rect* clip) {
    const Vertex& bottomLeft = corners[0];
    const Vertex& bottomRight = corners[1];
    const Vertex& topLeft = corners[2];
    const Vertex& topRight = corners[3];
    // SDL takes the two triangles for a rectangle only when their corners line up exactly.
    const bool upright = topLeft.x == bottomLeft.x && topRight.x == bottomRight.x &&
                         bottomLeft.y == bottomRight.y && topLeft.y == topRight.y &&
                         topLeft.x < bottomRight.x && topLeft.y < bottomRight.y;
    if (!upright || !sameTint(bottomLeft, bottomRight) || !sameTint(bottomLeft, topLeft) ||
        !sameTint(bottomLeft, topRight)) {
        return std::nullopt;
    }
    for (const Vertex& v : corners) {
        // SDL refuses the batch.
        if (v.u < 0 || v.v < 0 || v.u > 1 || v.v > 1)
            return std::nullopt;
    }
    if (viewport.x != 0 || viewport.y != 0)
        return std::nullopt;

    // The part of the picture between the texture positions of the top-left and the
    // bottom-right corner, truncated as SDL truncates them.
    SDL_Rect source;
    source.x = static_cast<int>(topLeft.u * static_cast<float>(textureWidth));
    source.y = static_cast<int>(topLeft.v * static_cast<float>(textureHeight));
    source.w = static_cast<int>(bottomRight.u * static_cast<float>(textureWidth) -
                                static_cast<float>(source.x));
    source.h = static_cast<int>(bottomRight.v * static_cast<float>(textureHeight) -
                                static_cast<float>(source.y));
    if (source.w <= 0 || source.h <= 0)
        return std::nullopt;  // mirrored, or nothing
    const SDL_Rect whole{0, 0, textureWidth, textureHeight};
    SDL_Rect part;
    if (!SDL_IntersectRect(&source, &whole, &part))
        return std::nullopt;
    const SDL_FRect place{topLeft.x, topLeft.y, bottomRight.x - topLeft.x,
                          bottomRight.y - topLeft.y};
    const SDL_FRect view{0, 0, static_cast<float>(viewport.w), static_cast<float>(viewport.h)};
    if (!SDL_HasIntersectionF(&place, &view))
        return std::nullopt;
    // In whole pixels, truncated toward zero.
    const SDL_Rect to{static_cast<int>(place.x), static_cast<int>(place.y),
                      static_cast<int>(place.w), static_cast<int>(place.h)};
    if ((to.w == part.w && to.h == part.h) || !fits(to.w) || !fits(to.h) || !fits(part.w) ||
        !fits(part.h)) {
        return std::nullopt;
    }

    // The clip of the target: the renderer's clip inside the viewport, inside the target.
    SDL_Rect inView = viewport;
    if (clip) {
        inView = *clip;
        SDL_IntersectRect(&viewport, &inView, &inView);
    }
    const SDL_Rect bounds{0, 0, targetWidth, targetHeight};
    SDL_Rect targetClip;
    if (!SDL_IntersectRect(&inView, &bounds, &targetClip))
        return std::nullopt;

    const bool inside =
        to.x >= 0 && to.y >= 0 && to.x + to.w <= targetWidth && to.y + to.h <= targetHeight;
    if (inside)
        return cutByClip(part, to, textureWidth, textureHeight, targetClip);
    // Stretched whole, then cut.
    SDL_Rect shown;
    if (!SDL_IntersectRect(&to, &targetClip, &shown))
        return std::nullopt;
    return ScaledRectCopy{
        part, to.w, to.h, {to.x, to.y}, {shown.x - to.x, shown.y - to.y, shown.w, shown.h}};
}

}  // namespace engine
