/*
 * Checks ImageBlender's alpha compositing and clipping on tiny images whose pixels can be worked
 * out by hand. Each test builds its images with transparent() or filled(), lets drawOver() change
 * the target in place, and reads the result back through at(). Colours are straight RGBA bytes,
 * not premultiplied.
 */
#include "engine/render/ImageBlender.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace engine {
namespace {

using Pixel = std::array<uint8_t, 4>;

Image filled(int width, int height, Pixel p) {
    Image image = ImageBlender::transparent(width, height);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        std::copy(p.begin(), p.end(), image.pixels.begin() + static_cast<long>(i));
    }
    return image;
}

Pixel at(const Image& image, int x, int y) {
    const uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST(ImageBlenderTest, DrawsStraightAlphaSourceOverTarget) {
    struct Case {
        Pixel target, source, result;
    };
    // In the last row the alpha is 128 + 128 * 127 / 255 = 191.75, stored as 192. Red is 255 * 128
    // / 191.75 = 170 and blue is 255 * 63.75 / 191.75 = 85.
    const Case cases[] = {
        {{10, 20, 30, 255}, {200, 0, 0, 0}, {10, 20, 30, 255}},    // transparent source
        {{10, 20, 30, 255}, {200, 0, 0, 255}, {200, 0, 0, 255}},   // opaque source
        {{0, 0, 0, 0}, {200, 100, 0, 128}, {200, 100, 0, 128}},    // onto nothing
        {{0, 0, 255, 255}, {255, 0, 0, 128}, {128, 0, 127, 255}},  // half over opaque
        {{0, 0, 255, 128}, {255, 0, 0, 128}, {170, 0, 85, 192}},   // half over half
    };
    for (const Case& c : cases) {
        Image target = filled(1, 1, c.target);
        ImageBlender::drawOver(target, filled(1, 1, c.source), 0, 0);
        EXPECT_EQ(at(target, 0, 0), c.result)
            << testing::PrintToString(c.source) << " over " << testing::PrintToString(c.target);
    }
}

TEST(ImageBlenderTest, ClipsTheSourceToTheTarget) {
    const Pixel clear{0, 0, 0, 0}, red{255, 0, 0, 255};
    Image target = ImageBlender::transparent(3, 2);
    // The source covers columns 2 to 3 and rows -1 to 0, so one pixel, (2, 0), lands inside.
    ImageBlender::drawOver(target, filled(2, 2, red), 2, -1);
    ImageBlender::drawOver(target, filled(2, 2, red), -5, 0);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(at(target, x, y), (x == 2 && y == 0) ? red : clear) << x << "," << y;
        }
    }
    EXPECT_TRUE(ImageBlender::transparent(0, 4).empty());
}

}  // namespace
}  // namespace engine
