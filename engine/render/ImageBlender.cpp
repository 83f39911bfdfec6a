/*
 * Composites RGBA pictures in memory with integer arithmetic: transparent() gives a zeroed canvas,
 * and drawOver() blends a source into it or any other picture, in place.
 */
#include "engine/render/ImageBlender.h"

#include <algorithm>
#include <cstdint>

namespace engine {

Image ImageBlender::transparent(int width, int height) {
    Image image;
    if (width <= 0 || height <= 0)
        return image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    return image;
}

void ImageBlender::drawOver(Image& target, const Image& source, int x, int y) {
    if (target.empty() || source.empty())
        return;
    // The overlap in target coordinates: a source 10 wide at x = -3 covers columns 0 to 6 and is
    // read from its column 3 on.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(target.width, x + source.width);
    const int y1 = std::min(target.height, y + source.height);
    for (int ty = y0; ty < y1; ++ty) {
        for (int tx = x0; tx < x1; ++tx) {
            const uint8_t* s = source.pixel(tx - x, ty - y);
            uint8_t* d = &target.pixels[(static_cast<size_t>(ty) * target.width + tx) * 4];
            const int sa = s[3];
            if (sa == 0)
                continue;
            if (sa == 255 || d[3] == 0) {
                std::copy(s, s + 4, d);
                continue;
            }
            // Channels weighted by coverage, in units of 255 * 255.
            const int da = d[3] * (255 - sa);
            // Never zero here, since sa is above 0. Source alpha 128 over an opaque 255 gives
            // 32640 + 32385 = 65025, so alpha stays 255, and channels 200 over 100 give 150.
            const int outA = sa * 255 + da;
            for (int i = 0; i < 3; ++i) {
                d[i] = static_cast<uint8_t>((s[i] * sa * 255 + d[i] * da + outA / 2) / outA);
            }
            d[3] = static_cast<uint8_t>((outA + 127) / 255);
        }
    }
}

}  // namespace engine
