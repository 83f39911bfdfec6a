/*
 * Checks how NumberOption turns option text into a real or a whole number within given bounds.
 * Each case passes the text, the bounds and a fresh error string. Accepted text yields the value;
 * refused text yields an empty result and a message that quotes the text and names the range.
 */
#include "NumberOption.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(NumberOptionTest, ReadsRealsInTheirRange) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"0", 0}, {"1.5", 1.5}, {"4e9", 4e9}, {"4000000000", 4e9}, {"1700000000", 1.7e9}};
    for (const auto& c : cases) {
        std::string error;
        // Both bounds are inclusive: "0" and "4e9" are accepted as they stand.
        const auto value = NumberOption::real(c.text, 0, 4e9, &error);
        ASSERT_TRUE(value) << c.text << ": " << error;
        EXPECT_EQ(*value, c.value) << c.text;
    }
}

TEST(NumberOptionTest, RefusesRealsThatAreNoNumberOrOutOfRangeAndNamesTheRange) {
    // Several of these would pass a plain strtod: "nan", "inf", " 5", "0x10" and "+5".
    // "4000000000.5" is half over the top, and "1e400" is too large for a double.
    for (const char* text : {"nan", "NaN", "inf", "-inf", "-1", "4000000000.5", "1e400", "", " 5",
                             "5 ", "5s", "0x10", "+5"}) {
        std::string error;
        EXPECT_FALSE(NumberOption::real(text, 0, 4e9, &error)) << '"' << text << '"';
        EXPECT_EQ(error, std::string(text) + ": not a number from 0 to 4000000000") << text;
    }
}

TEST(NumberOptionTest, ReadsWholeNumbersInTheirRangeUpToTheLargestSeed) {
    const struct {
        const char* text;
        // Leading zeros do not mean octal or an error: "007" is 7.
        uint64_t value;
    } cases[] = {{"0", 0}, {"7", 7}, {"007", 7}, {"18446744073709551615", UINT64_MAX}};
    for (const auto& c : cases) {
        std::string error;
        const auto value = NumberOption::whole(c.text, 0, UINT64_MAX, &error);
        ASSERT_TRUE(value) << c.text << ": " << error;
        EXPECT_EQ(*value, c.value) << c.text;
    }
}

TEST(NumberOptionTest, RefusesWholeNumbersThatWouldWrapOrRoundAndNamesTheRange) {
    // In 64 bits "-1" would wrap to the largest value and "18446744073709551616", one above it, to
    // 0; "1e23" is beyond the range and not written in plain digits. The last two rows lie just
    // outside a narrower range, 1 to 1000000000.
    const struct {
        const char* text;
        uint64_t lowest;
        uint64_t highest;
        const char* message;
    } cases[] = {
        {"-1", 0, UINT64_MAX, "-1: not a whole number from 0 to 18446744073709551615"},
        {"1e23", 0, UINT64_MAX, "1e23: not a whole number from 0 to 18446744073709551615"},
        {"18446744073709551616", 0, UINT64_MAX,
         "18446744073709551616: not a whole number from 0 to 18446744073709551615"},
        {"1.0", 0, UINT64_MAX, "1.0: not a whole number from 0 to 18446744073709551615"},
        {"+1", 0, UINT64_MAX, "+1: not a whole number from 0 to 18446744073709551615"},
        {"", 0, UINT64_MAX, ": not a whole number from 0 to 18446744073709551615"},
        {"0", 1, 1000000000, "0: not a whole number from 1 to 1000000000"},
        {"1000000001", 1, 1000000000, "1000000001: not a whole number from 1 to 1000000000"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(NumberOption::whole(c.text, c.lowest, c.highest, &error)) << c.text;
        // The message starts with the text itself, so for empty text it starts with the colon.
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace
