/*
 * Holds FloatText to the behaviour of the standard library's number conversions, for reading and
 * for writing. The reading tests parse one text as double and as float and compare the error, the
 * length consumed and the value with a table, since the two types round and overflow at different
 * points. The writing tests need no table of texts: they run std::to_chars on the same value and
 * expect writeFromPrintf to give identical characters. Both suites go through a template helper
 * instantiated for the two types.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "engine/base/FloatText.h"
#include "tests/support/CaseName.h"
#include "tests/support/NonFinite.h"

namespace engine {
namespace {

using testsupport::kInf;
using testsupport::kNan;

// Exactly representable in float as well as double, so the check that a failed parse left the
// variable alone can compare without a tolerance. No case expects this number as a result.
constexpr double kUntouched = -7.25;  // the variable's value before a reading

// What a reading gives: the error, the characters read and, without error, the value (for
// float, the float widened).
struct Reading {
    std::errc ec = std::errc();
    size_t used = 0;
    double value = 0;
};
constexpr Reading read(size_t used, double value) {
    return {std::errc(), used, value};
}
// A number too large or too small for the type is still consumed whole, as "-1e400" gives 6
// characters, so a caller can go on after it.
constexpr Reading outOfRange(size_t used) {
    return {std::errc::result_out_of_range, used, 0};
}
// Nothing matched, so the end pointer stays at the start of the text.
constexpr Reading invalid() {
    return {std::errc::invalid_argument, 0, 0};
}

struct FloatTextCase {
    const char* name;
    const char* text;
    Reading asDouble;
    Reading asFloat;
};

class FloatTextTest : public ::testing::TestWithParam<FloatTextCase> {
protected:
    // Starts from a known value, parses, then checks the error and the length in every case. What
    // the variable must hold depends on the branch: the old value after an error, a NaN of the
    // right sign, or the exact number.
    template <typename Real>
    static void expectReading(const char* text, const Reading& expected, const char* type) {
        Real value = kUntouched;
        const std::from_chars_result result =
            FloatText::parse(text, text + std::strlen(text), value);
        EXPECT_EQ(result.ec, expected.ec) << "'" << text << "' as " << type << ": the error";
        EXPECT_EQ(static_cast<size_t>(result.ptr - text), expected.used)
            << "'" << text << "' as " << type << ": the characters read";
        if (expected.ec != std::errc()) {
            EXPECT_EQ(value, static_cast<Real>(kUntouched))
                << "'" << text << "' as " << type << ": the variable is left alone";
        } else if (std::isnan(expected.value)) {
            // A NaN compares unequal even to itself, so it needs isnan().
            EXPECT_TRUE(std::isnan(value)) << "'" << text << "' as " << type << ": " << value;
            EXPECT_EQ(std::signbit(value), std::signbit(expected.value)) << text << ": the sign";
        } else {
            // Narrowing the expected value back to float loses nothing, because the float column
            // was widened from a float.
            EXPECT_EQ(value, static_cast<Real>(expected.value))
                << "'" << text << "' as " << type << ": the correctly rounded value";
            // -0.0 == 0.0 holds, so the comparison above cannot tell a lost minus sign.
            EXPECT_EQ(std::signbit(value), std::signbit(expected.value)) << text << ": the sign";
        }
    }
};

TEST_P(FloatTextTest, ReadsAsFromCharsDoes) {
    expectReading<double>(GetParam().text, GetParam().asDouble, "double");
    expectReading<float>(GetParam().text, GetParam().asFloat, "float");
}

// 9007199254740993 is 2^53 + 1, halfway between the doubles 2^53 and 2^53 + 2, and goes to the one
// with the even mantissa. Half the smallest double lies between the texts 2.4703282292062327e-324
// and 2.4703282292062328e-324: the first rounds down to zero and is out of range, the second
// rounds up to 4.9e-324. A suffix that completes no longer form is left unread, so "infinit" ends
// after "inf" and "1e+" after "1". A zero stays zero whatever its exponent, hence "0.000e999" is
// no overflow.
INSTANTIATE_TEST_SUITE_P(
    TrickyNumbers, FloatTextTest,
    ::testing::Values(
        FloatTextCase{"Plain", "1.5", read(3, 1.5), read(3, 1.5f)},
        FloatTextCase{"NegativeZero", "-0", read(2, -0.0), read(2, -0.0f)},
        FloatTextCase{"LeadingPoint", ".5", read(2, 0.5), read(2, 0.5f)},
        FloatTextCase{"TrailingPoint", "5.", read(2, 5.0), read(2, 5.0f)},
        FloatTextCase{"LeadingZeros", "00000000000000000000000000000000001", read(35, 1.0),
                      read(35, 1.0f)},
        FloatTextCase{"StopsAtASecondPoint", "1.2.3", read(3, 1.2), read(3, 1.2f)},
        FloatTextCase{"StopsAtAComma", "1,5", read(1, 1.0), read(1, 1.0f)},
        FloatTextCase{"LeavesABareExponentMark", "1e", read(1, 1.0), read(1, 1.0f)},
        FloatTextCase{"LeavesAnExponentSignWithoutDigits", "1e+", read(1, 1.0), read(1, 1.0f)},
        FloatTextCase{"ReadsTheHexPrefixAsZero", "0x10", read(1, 0.0), read(1, 0.0f)},
        FloatTextCase{"RefusesALeadingPlus", "+1", invalid(), invalid()},
        FloatTextCase{"RefusesALeadingSpace", " 1", invalid(), invalid()},
        FloatTextCase{"RefusesNothing", "", invalid(), invalid()},
        FloatTextCase{"RefusesALoneMinus", "-", invalid(), invalid()},
        FloatTextCase{"RefusesALonePoint", ".", invalid(), invalid()},
        FloatTextCase{"Infinity", "-Infinity", read(9, -kInf), read(9, -kInf)},
        FloatTextCase{"InfinityCutShort", "infinit", read(3, kInf), read(3, kInf)},
        FloatTextCase{"NotANumber", "NaN", read(3, kNan), read(3, kNan)},
        FloatTextCase{"NotANumberWithChars", "nan(abc_1)", read(10, kNan), read(10, kNan)},
        FloatTextCase{"NegativeNotANumber", "-nan", read(4, -kNan), read(4, -kNan)},
        FloatTextCase{"ATenth", "0.1", read(3, 0.1), read(3, 0.1f)},
        FloatTextCase{"HalfwayRoundsToEven", "9007199254740993", read(16, 9007199254740992.0),
                      read(16, 9007199254740992.0f)},
        FloatTextCase{"SeventeenDigits", "0.30000000000000004", read(19, 0.30000000000000004),
                      read(19, 0.3f)},
        FloatTextCase{"MoreDigitsThanAMantissaHolds", "123456789012345678901",
                      read(21, 123456789012345678901.0), read(21, 123456789012345678901.0f)},
        FloatTextCase{"ManyDigitsAndASmallExponent", "12345678901234567890123456789e-30",
                      read(33, 0.012345678901234568), read(33, 0.012345679f)},
        FloatTextCase{"TheLargestDouble", "1.7976931348623157e308",
                      read(22, std::numeric_limits<double>::max()), outOfRange(22)},
        FloatTextCase{"JustBeyondTheLargestDouble", "1.7976931348623159e308", outOfRange(22),
                      outOfRange(22)},
        FloatTextCase{"TheLargestFloat", "3.4028235e38", read(12, 3.4028235e38),
                      read(12, std::numeric_limits<float>::max())},
        FloatTextCase{"JustBeyondTheLargestFloat", "3.4028236e38", read(12, 3.4028236e38),
                      outOfRange(12)},
        FloatTextCase{"Overflow", "-1e400", outOfRange(6), outOfRange(6)},
        FloatTextCase{"AnExponentBeyondAnyInteger", "1e5000000000", outOfRange(12), outOfRange(12)},
        FloatTextCase{"TheSmallestDouble", "4.9e-324", read(8, 4.9e-324), outOfRange(8)},
        FloatTextCase{"BelowHalfTheSmallestDouble", "2.4703282292062327e-324", outOfRange(23),
                      outOfRange(23)},
        FloatTextCase{"AboveHalfTheSmallestDouble", "2.4703282292062328e-324", read(23, 4.9e-324),
                      outOfRange(23)},
        FloatTextCase{"TheSmallestNormalDouble", "2.2250738585072014e-308",
                      read(23, 2.2250738585072014e-308), outOfRange(23)},
        FloatTextCase{"ASubnormalFloat", "1e-45", read(5, 1e-45),
                      read(5, std::numeric_limits<float>::denorm_min())},
        FloatTextCase{"Underflow", "0.1e-400", outOfRange(8), outOfRange(8)},
        FloatTextCase{"ZeroWithAHugeExponent", "0.000e999", read(9, 0.0), read(9, 0.0f)}),
    testsupport::CaseName());

struct WrittenCase {
    const char* name;
    double value;
};

class FloatTextWriteTest : public ::testing::TestWithParam<WrittenCase> {
protected:
    // What writeFromPrintf writes for `value`, beside what std::to_chars writes.
    template <typename Real>
    static void expectAsToChars(Real value, const char* type) {
        char expected[64];
        char written[64];
        const auto wanted = std::to_chars(expected, expected + sizeof expected, value);
        const auto got = FloatText::writeFromPrintf(written, written + sizeof written, value);
        EXPECT_EQ(got.ec, std::errc()) << type;
        // std::to_chars adds no terminating zero, so the strings are cut at the returned end
        // pointers.
        EXPECT_EQ(std::string(written, got.ptr), std::string(expected, wanted.ptr))
            << GetParam().name << " as " << type << ": the text std::to_chars writes";
    }
};

TEST_P(FloatTextWriteTest, WritesWithoutToCharsAsToCharsDoes) {
    expectAsToChars<double>(GetParam().value, "double");
    // The narrowed value can need a different text: 0.1 + 0.2 is 0.30000000000000004 as a double
    // but 0.3 as a float.
    expectAsToChars<float>(static_cast<float>(GetParam().value), "float");
}

// Without a format std::to_chars picks the shorter of the fixed and the scientific form and
// prefers fixed in a tie: 1e5 becomes "1e+05", 5 characters against 6, while 0.001 stays fixed
// because "1e-03" is just as long.
INSTANTIATE_TEST_SUITE_P(
    ShortestForms, FloatTextWriteTest,
    ::testing::Values(WrittenCase{"Zero", 0.0}, WrittenCase{"NegativeZero", -0.0},
                      WrittenCase{"Whole", 42.0}, WrittenCase{"Fraction", 2.9},
                      WrittenCase{"NegativeFraction", -0.15625},
                      WrittenCase{"ManyDigits", 0.1 + 0.2}, WrittenCase{"Small", 1.25e-7},
                      WrittenCase{"SmallButFixedIsShorter", 0.001},
                      WrittenCase{"LargeWhole", 123456789.0},
                      WrittenCase{"WholeBeyondTheFloatMantissa", 3.0e9},
                      WrittenCase{"PowerOfTenFixedAndScientificTie", 1e5},
                      WrittenCase{"Huge", 3.0e38}, WrittenCase{"Infinity", kInf},
                      WrittenCase{"NegativeInfinity", -kInf}, WrittenCase{"NaN", kNan}),
    testsupport::CaseName());

}  // namespace
}  // namespace engine
