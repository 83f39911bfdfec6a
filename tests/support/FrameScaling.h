#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/render/Image.h"

namespace testsupport {

// Frames made larger or smaller, to set a frame of a window of twice the size beside one of
// the design size.
struct FrameScaling {
    // `image` twice as large, each pixel made four: a 1x picture scaled up as sharply as it
    // can be.
    static engine::Image doubled(const engine::Image& image) {
        engine::Image out;
        out.width = image.width * 2;
        out.height = image.height * 2;
        out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x)
                std::copy_n(image.pixel(x / 2, y / 2), 4,
                            &out.pixels[(static_cast<size_t>(y) * out.width + x) * 4]);
        }
        return out;
    }

    // `image` half as large, each pixel the mean of a 2 x 2 block.
    static engine::Image halved(const engine::Image& image) {
        engine::Image out;
        out.width = image.width / 2;
        out.height = image.height / 2;
        out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                for (int c = 0; c < 4; ++c) {
                    const int sum =
                        image.pixel(2 * x, 2 * y)[c] + image.pixel(2 * x + 1, 2 * y)[c] +
                        image.pixel(2 * x, 2 * y + 1)[c] + image.pixel(2 * x + 1, 2 * y + 1)[c];
                    out.pixels[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
                        static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        return out;
    }

    // A part of `image`.
    static engine::Image cropped(const engine::Image& image, int left, int top, int width,
                                 int height) {
        engine::Image out;
        out.width = width;
        out.height = height;
        out.pixels.resize(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
            std::copy_n(image.pixel(left, top + y), static_cast<size_t>(width) * 4,
                        &out.pixels[static_cast<size_t>(y) * width * 4]);
        return out;
    }
};

}  // namespace testsupport
