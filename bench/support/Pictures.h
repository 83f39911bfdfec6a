#pragma once

// Pictures made in memory for the synthetic benchmarks.

#include <cstddef>
#include <cstdint>

#include "engine/render/Image.h"

namespace bench {

// A w x h gradient, opaque, or a disc with transparent corners.
inline engine::Image makeImage(int w, int h, bool disc) {
    engine::Image image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &image.pixels[(static_cast<size_t>(y) * w + x) * 4];
            const float dx = x - w / 2.0f, dy = y - h / 2.0f;
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = 160;
            p[3] = disc ? (dx * dx + dy * dy < (w / 2.0f) * (w / 2.0f) ? 255 : 0) : 255;
        }
    }
    return image;
}

// A 26 x 37 sprite with straight alpha: an opaque body, a soft rim and
// transparent corners (the size of the classic sprite-count test).
inline engine::Image alphaSprite() {
    constexpr int kW = 26, kH = 37;
    engine::Image image = makeImage(kW, kH, false);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const float dx = (x + 0.5f - kW / 2.0f) / (kW / 2.0f);
            const float dy = (y + 0.5f - kH / 2.0f) / (kH / 2.0f);
            const float r = dx * dx + dy * dy;
            image.pixels[(static_cast<size_t>(y) * kW + x) * 4 + 3] =
                r < 0.7f   ? 255
                : r < 1.0f ? static_cast<uint8_t>((1.0f - r) / 0.3f * 255)
                           : 0;
        }
    }
    return image;
}

}  // namespace bench
