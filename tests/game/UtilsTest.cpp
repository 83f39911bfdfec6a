/*
 * Checks the Utils helpers for time texts, formatted texts, text replacement and the scaling of
 * nodes. The text helpers need no engine and run mostly as tables of named cases. The scale tests
 * use the stage fixture, because the factors are worked out from its 960 x 640 window. Utils also
 * remembers the last factors between calls, so the test that changes them sets them to 1 at its
 * end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Node.h"
#include "tests/support/CaseName.h"
#include "tests/support/StageFixture.h"
#include "Utils.h"

namespace {

struct TimeCase {
    const char* name;
    int seconds;
    const char* text;
};

class FormatTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(FormatTimeTest, GivesMinutesAndSecondsWithLeadingZeros) {
    EXPECT_EQ(Utils::format_time(GetParam().seconds), GetParam().text);
}

// Whole hours are left out: 3661 = 3600 + 61, and 61 seconds read "01 : 01". The largest text is
// therefore that of 3599 = 59 x 60 + 59.
INSTANTIATE_TEST_SUITE_P(Cases, FormatTimeTest,
                         ::testing::Values(TimeCase{"FourMinutes", 240, "04 : 00"},
                                           TimeCase{"AMinuteAndFive", 65, "01 : 05"},
                                           TimeCase{"Zero", 0, "00 : 00"},
                                           TimeCase{"OverAnHourDropsTheHours", 3661, "01 : 01"},
                                           TimeCase{"NineSeconds", 9, "00 : 09"},
                                           TimeCase{"TenMinutes", 600, "10 : 00"},
                                           TimeCase{"JustUnderAnHour", 3599, "59 : 59"},
                                           TimeCase{"TheHardPlay", 20, "00 : 20"}),
                         testsupport::CaseName());

TEST(FormatTest, ReturnsTextsOfAnyLength) {
    const std::string long700(700, 'x');
    EXPECT_EQ(format("%s", long700.c_str()).size(), 700u);
    // 511 and 512 characters lie on either side of the length at which a 512-byte buffer has no
    // room left for the closing zero. Neither may lose a character.
    EXPECT_EQ(format("%s", std::string(511, 'y').c_str()).size(), 511u);
    EXPECT_EQ(format("%s", std::string(512, 'z').c_str()).size(), 512u);
    EXPECT_EQ(format("%i", 12), "12");
    EXPECT_EQ(format("Tag: %i Pos: %f,%f", 2003, 1.5, -2.0), "Tag: 2003 Pos: 1.500000,-2.000000");
}

struct ReplaceCase {
    const char* name;
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
};

class ReplaceAllTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTest, ReplacesEveryOccurrenceWithoutSearchingInsertedText) {
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.expected);
}

// In the "aa" case each original "a" becomes two, giving four. If inserted text were searched
// again, the replacement would feed itself without end. "b.png.png" shows that matches standing
// side by side both go.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllTest,
    ::testing::Values(ReplaceCase{"EveryExtension", " a.png -  b.png.png - ", ".png", "",
                                  " a -  b - "},
                      ReplaceCase{"AReplacementHoldingTheText", "aa", "a", "aa", "aaaa"},
                      ReplaceCase{"NothingToReplace", "none here", "x", "y", "none here"},
                      ReplaceCase{"EmptyText", "", "a", "b", ""},
                      ReplaceCase{"EverythingRemoved", "abcabc", "abc", "", ""}),
    testsupport::CaseName());

using UtilsScaleTest = testsupport::StageFixture;

TEST_F(UtilsScaleTest, ScaleSpriteStretchesTheContentOverTheWindowAndKeepsTheFactors) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(1440, 960));
    Utils::scaleSprite(node);
    // Each axis gets window size over content size, here 2/3 on both. The width's factor is then
    // read back through getScale() and the height's through getArtScaleFactor().
    EXPECT_FLOAT_EQ(node->scaleX(), 960.0f / 1440);
    EXPECT_FLOAT_EQ(node->scaleY(), 640.0f / 960);
    EXPECT_FLOAT_EQ(Utils::getScale(), 960.0f / 1440);
    EXPECT_FLOAT_EQ(Utils::getArtScaleFactor(), 640.0f / 960);
    Utils::setArtScaleFactor(2);
    EXPECT_FLOAT_EQ(Utils::getArtScaleFactor(), 2.0f);
    // The factors outlive this test, so they are set to 1 for whatever runs next.
    Utils::setScale(1.0f);
    Utils::setArtScaleFactor(1);
}

TEST_F(UtilsScaleTest, ScaleGameTitleOnlyShrinksTheAxesThatDoNotFit) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(400, 200));
    node->setScale(0.9f);
    // The width of 400 fits into 500 and keeps its 0.9, while the height becomes 100 / 200 = 0.5.
    Utils::scaleGameTitle(node, engine::Size(500, 100));  // wider but lower
    EXPECT_FLOAT_EQ(node->scaleX(), 0.9f);
    EXPECT_FLOAT_EQ(node->scaleY(), 0.5f);
    // Now the width is too large and becomes 200 / 400 = 0.5. The height would have room to grow,
    // but stays at the 0.5 of the first call.
    Utils::scaleGameTitle(node, engine::Size(200, 400));
    EXPECT_FLOAT_EQ(node->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(node->scaleY(), 0.5f);
}

TEST_F(UtilsScaleTest, AnEmptyNodeIsLeftAsItIs) {
    // A new node has no size, and dividing the window or the limit by zero would give no usable
    // scale. Both helpers must leave the scale at 1.
    engine::Node* node = engine::Node::create();
    Utils::scaleSprite(node);
    Utils::scaleGameTitle(node, engine::Size(10, 10));
    EXPECT_EQ(node->scaleX(), 1);
    EXPECT_EQ(node->scaleY(), 1);
}

}  // namespace
