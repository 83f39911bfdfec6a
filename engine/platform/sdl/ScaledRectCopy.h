#pragma once

#include <SDL_rect.h>

#include <optional>
#include <span>

#include "engine/render/RenderDevice.h"

namespace engine {

// Software renderer only (tests, screenshots, headless runs), for LinearStretch.
// What SDL's software renderer makes of one textured quad that is an upright rectangle drawn at
// another size than its part of the picture: it copies that part stretched, and this says, as
// SDL works it out (its rounding included), which part, stretched to what size, landing where,
// and which window of the stretched picture reaches the target. When the clip cuts into a
// rectangle that lies inside the target, SDL first cuts the part of the picture to match and
// stretches what is left; for one that sticks out of the target it stretches the whole part
// and cuts afterwards. Both are followed here.
struct ScaledRectCopy {
    SDL_Rect source;  // the part of the picture, in its pixels
    int width = 0;    // the size it is stretched to
    int height = 0;
    SDL_Point origin;  // where the top-left pixel of the stretched part lands on the target
    SDL_Rect window;   // the part of the stretched picture drawn, in its own pixels

    // For the quad `corners` (bottom-left, bottom-right, top-left, top-right, as the render
    // queue gives them) of a `textureWidth` x `textureHeight` picture, drawn on a target of
    // `targetWidth` x `targetHeight` pixels with the renderer's viewport `viewport` and clip
    // `clip` (null: none). Nothing when SDL would not copy the quad stretched (it is no upright
    // rectangle, it is mirrored, its tints differ, it is not scaled, the viewport is moved)
    // or when it would draw none of it.
    static std::optional<ScaledRectCopy> of(std::span<const Vertex, 4> corners, int textureWidth,
                                            int textureHeight, const SDL_Rect& viewport,
                                            int targetWidth, int targetHeight,
                                            const SDL_Rect* clip);
};

}  // namespace engine
