#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/base/Color.h"
#include "engine/render/Image.h"

namespace testsupport {

// One pixel of a frame that a drawing must give: `what` says what is drawn there, (x, y) is
// from the top-left of the window, and each colour channel may lie `tolerance` from `expected`
// (alpha is not compared: frames are opaque).
struct PixelProbe {
    const char* what;
    int x;
    int y;
    engine::Color4B expected;
    int tolerance = 24;

    // The colour of `image` at (x, y), origin top-left.
    static engine::Color4B colourAt(const engine::Image& image, int x, int y) {
        const uint8_t* p = image.pixel(x, y);
        return {p[0], p[1], p[2], p[3]};
    }

    // How many pixels of `image` in the rectangle [left, right) x [top, bottom) lie within
    // `tolerance` of `colour` in every colour channel.
    static long countNear(const engine::Image& image, int left, int top, int right, int bottom,
                          engine::Color4B colour, int tolerance) {
        long count = 0;
        for (int y = std::max(0, top); y < std::min(bottom, image.height); ++y) {
            for (int x = std::max(0, left); x < std::min(right, image.width); ++x) {
                if (near(colourAt(image, x, y), colour, tolerance))
                    ++count;
            }
        }
        return count;
    }

    static bool near(engine::Color4B actual, engine::Color4B expected, int tolerance) {
        return std::abs(actual.r - expected.r) <= tolerance &&
               std::abs(actual.g - expected.g) <= tolerance &&
               std::abs(actual.b - expected.b) <= tolerance;
    }

    static std::string describe(engine::Color4B colour) {
        std::string text = "(";
        text += std::to_string(colour.r);
        text += ", ";
        text += std::to_string(colour.g);
        text += ", ";
        text += std::to_string(colour.b);
        text += ")";
        return text;
    }

    // Success when `image` shows the expected colour here; else the failure names the place,
    // what should be there, and both colours.
    ::testing::AssertionResult shownIn(const engine::Image& image) const {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
            return ::testing::AssertionFailure()
                   << what << ": (" << x << ", " << y << ") lies outside the " << image.width
                   << " x " << image.height << " frame";
        }
        const engine::Color4B actual = colourAt(image, x, y);
        if (near(actual, expected, tolerance))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << what << " at (" << x << ", " << y << "): expected " << describe(expected)
               << " within " << tolerance << ", drawn " << describe(actual);
    }
};

}  // namespace testsupport
