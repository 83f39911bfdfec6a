#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/render/Image.h"

namespace testsupport {

// Frames made larger or smaller, to set a frame of a window of twice the size beside one of
// the design size.
struct FrameScaling {
    // A picture of `width` x `height` transparent black pixels.
    static engine::Image blank(int width, int height) {
        engine::Image out;
        out.width = width;
        out.height = height;
        out.pixels.resize(static_cast<size_t>(width) * height * 4);
        return out;
    }

    // `image` twice as large, each pixel made four: a 1x picture scaled up as sharply as it
    // can be.
    static engine::Image doubled(const engine::Image& image) {
        engine::Image out = blank(image.width * 2, image.height * 2);
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x)
                std::copy_n(image.pixel(x / 2, y / 2), 4,
                            &out.pixels[(static_cast<size_t>(y) * out.width + x) * 4]);
        }
        return out;
    }

    // `image` twice as large, linearly filtered as a renderer stretches a picture: a 1x frame
    // as soft as a window of twice the size would show it.
    static engine::Image stretched(const engine::Image& image) {
        engine::Image out = blank(image.width * 2, image.height * 2);
        for (int y = 0; y < out.height; ++y) {
            const float sy = std::clamp((static_cast<float>(y) + 0.5f) / 2 - 0.5f, 0.0f,
                                        static_cast<float>(image.height - 1));
            const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, image.height - 1);
            const float fy = sy - static_cast<float>(y0);
            for (int x = 0; x < out.width; ++x) {
                const float sx = std::clamp((static_cast<float>(x) + 0.5f) / 2 - 0.5f, 0.0f,
                                            static_cast<float>(image.width - 1));
                const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, image.width - 1);
                const float fx = sx - static_cast<float>(x0);
                for (int c = 0; c < 4; ++c) {
                    const float top =
                        image.pixel(x0, y0)[c] * (1 - fx) + image.pixel(x1, y0)[c] * fx;
                    const float bottom =
                        image.pixel(x0, y1)[c] * (1 - fx) + image.pixel(x1, y1)[c] * fx;
                    out.pixels[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
                        static_cast<uint8_t>(top * (1 - fy) + bottom * fy + 0.5f);
                }
            }
        }
        return out;
    }

    // `image` half as large, each pixel the mean of a 2 x 2 block.
    static engine::Image halved(const engine::Image& image) {
        engine::Image out = blank(image.width / 2, image.height / 2);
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
        engine::Image out = blank(width, height);
        for (int y = 0; y < height; ++y)
            std::copy_n(image.pixel(left, top + y), static_cast<size_t>(width) * 4,
                        &out.pixels[static_cast<size_t>(y) * width * 4]);
        return out;
    }
};

}  // namespace testsupport
