/*
 * Checks how WindowSize::parse reads a width and a height separated by an x in either case. Good
 * text gives both numbers; bad text gives an empty result and an error saying whether the form is
 * wrong or which side is out of range.
 */
#include <gtest/gtest.h>

#include <string>

#include "WindowSize.h"

namespace {

struct Good {
    const char* text;
    int width;
    int height;
};

TEST(WindowSizeTest, ReadsWidthByHeightWithinTheLimits) {
    // The limits themselves are accepted, and leading zeros are ignored: "0800x0600" is 800 by
    // 600.
    const Good cases[] = {
        {"1280x720", 1280, 720},
        {"960X640", 960, 640},
        {"160x160", WindowSize::kSmallest, WindowSize::kSmallest},
        {"16384x16384", WindowSize::kLargest, WindowSize::kLargest},
        {"0800x0600", 800, 600},
    };
    for (const Good& c : cases) {
        std::string error;
        const auto size = WindowSize::parse(c.text, &error);
        ASSERT_TRUE(size) << c.text << ": " << error;
        EXPECT_EQ(size->width, c.width) << c.text;
        EXPECT_EQ(size->height, c.height) << c.text;
    }
}

struct Bad {
    const char* text;
    const char* message;  // the error says this
};

TEST(WindowSizeTest, RefusesWhatIsNoSizeOrOutOfRangeAndSaysWhy) {
    const char* kNotASize = "is not WIDTHxHEIGHT in whole window points, e.g. 1280x720";
    // "0x0" is two zeros, not a hexadecimal number. In "99999x5" both sides are out of range and
    // the width is the one named. A number too long for an int still counts as out of range and is
    // quoted digit for digit.
    const Bad cases[] = {
        {"", kNotASize},
        {"1280", kNotASize},
        {"1280x", kNotASize},
        {"x720", kNotASize},
        {"12a0x720", kNotASize},
        {"1280x720x3", kNotASize},
        {"-800x600", kNotASize},
        {"800x-600", kNotASize},
        {" 800x600", kNotASize},
        {"800.5x600", kNotASize},
        {"0x0", "0x0: the width 0 is outside 160 to 16384"},
        {"99999x5", "99999x5: the width 99999 is outside 160 to 16384"},
        {"800x5", "800x5: the height 5 is outside 160 to 16384"},
        {"159x600", "the width 159 is outside"},
        {"800x16385", "the height 16385 is outside"},
        {"800x99999999999999999999999", "the height 99999999999999999999999 is outside"},
    };
    for (const Bad& c : cases) {
        std::string error;
        EXPECT_FALSE(WindowSize::parse(c.text, &error)) << '"' << c.text << '"';
        // A search and not a comparison, because some rows hold just a part of the message.
        EXPECT_NE(error.find(c.message), std::string::npos)
            << '"' << c.text << "\" gave: " << error;
    }
}

}  // namespace
