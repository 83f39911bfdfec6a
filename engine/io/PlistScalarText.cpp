/*
 * Converts the character data of integer, real and data elements into values. Both number parsers
 * try a cheap exact path first and go on to a general conversion when the input does not qualify.
 * They work on local variables and assign the result at the end, so a refused text leaves the
 * caller's number untouched. Base64 is decoded in groups of four characters after white space has
 * been dropped.
 */
#include "engine/io/PlistScalarText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "engine/base/FloatText.h"
#include "engine/io/XmlText.h"

namespace engine {
namespace {

// Setting bit 0x20 maps an upper-case ASCII letter to its lower-case form. It also merges some
// punctuation pairs, such as '[' and '{', so one side must consist of letters only, as the words
// passed below do.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x | 0x20) == (y | 0x20);
           });
}

// Integers up to 2^53 and powers of ten up to 10^22 are exact doubles.
constexpr uint64_t kMaxExactInteger = uint64_t{1} << 53;
constexpr long kMaxExactPowerOf10 = 22;
// The index is the exponent, so the table needs one entry more than the largest power: 0 to 22.
constexpr std::array<double, kMaxExactPowerOf10 + 1> kPowersOf10 = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

PlistScalarText::IntegerStatus PlistScalarText::parseInteger(std::string_view raw, int64_t& out) {
    // Up to 18 decimal digits always fit: the common case, read without from_chars.
    if (raw.size() - 1 < 18) {
        uint64_t magnitude = 0;
        size_t pos = 0;
        for (unsigned digit;
             pos < raw.size() && (digit = static_cast<unsigned>(raw[pos] - '0')) < 10; ++pos) {
            magnitude = magnitude * 10 + digit;
        }
        if (pos == raw.size()) {
            out = static_cast<int64_t>(magnitude);
            return IntegerStatus::Ok;
        }
    }
    std::string_view text = XmlText::trimmed(raw);
    bool negative = false;
    int base = 10;
    // A prefix without digits, "0x", stays in base 10 and is refused at the 'x'. So is "-0x10",
    // because a sign and the prefix are alternatives here.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // from_chars rejects a sign of its own for unsigned types.
    uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // When the digits overflow, from_chars still moves end past all of them. A 20-digit
    // "99999999999999999999" therefore passes this check and is reported as OutOfRange, while the
    // same digits followed by a letter are Malformed.
    if (text.empty() || end != text.data() + text.size()) {
        return IntegerStatus::Malformed;
    }
    constexpr uint64_t kMaxPositive = std::numeric_limits<int64_t>::max();
    // The negative range reaches one further: 9223372036854775808 is accepted only after a minus
    // sign.
    if (error != std::errc{} || magnitude > kMaxPositive + (negative ? 1 : 0)) {
        return IntegerStatus::OutOfRange;
    }
    // The subtraction is done unsigned because negating the int64_t would overflow for the lowest
    // value, whose magnitude is 2^63.
    out = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return IntegerStatus::Ok;
}

bool PlistScalarText::parseReal(std::string_view raw, double& out) {
    std::string_view text = XmlText::trimmed(raw);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    double value = 0.0;
    // A text starting with a digit or a point cannot be one of the named values, so the usual
    // numeral skips those comparisons.
    const bool numeral = !text.empty() && (text[0] == '.' || (text[0] >= '0' && text[0] <= '9'));
    if (!numeral && equalsIgnoringCase(text, "nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
    } else if (!numeral &&
               (equalsIgnoringCase(text, "inf") || equalsIgnoringCase(text, "infinity"))) {
        value = std::numeric_limits<double>::infinity();
    } else {
        // digits [. digits] or . digits, then an optional exponent.
        size_t pos = 0;
        size_t digits = 0;
        long firstSignificant = -1;  // index among the digits of the first non-zero one
        long integerDigits = -1;
        uint64_t mantissa = 0;  // the digits as an integer; exact while at most 19 significant
        for (; pos < text.size(); ++pos) {
            const auto digit = static_cast<unsigned>(text[pos] - '0');
            if (digit < 10) {
                if (firstSignificant < 0 && digit != 0) {
                    firstSignificant = static_cast<long>(digits);
                }
                ++digits;
                mantissa = mantissa * 10 + digit;
            } else if (text[pos] == '.' && integerDigits < 0) {
                integerDigits = static_cast<long>(digits);
            } else {
                break;  // a second '.' is left for the end check to refuse
            }
        }
        // The digit count has to be tested too: beyond 19 significant digits the unsigned mantissa
        // may have wrapped round to a small number that would pass the second test. Leading zeros
        // do not count towards the 19.
        const bool exactMantissa =
            (firstSignificant < 0 || static_cast<long>(digits) - firstSignificant <= 19) &&
            mantissa <= kMaxExactInteger;
        if (integerDigits < 0) {
            integerDigits = static_cast<long>(digits);
        }
        long exponent = 0;
        if (digits == 0) {
            return false;
        }
        if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
            ++pos;
            bool negativeExponent = false;
            if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
                negativeExponent = text[pos] == '-';
                ++pos;
            }
            const size_t exponentStart = pos;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                // The cap keeps a long run of exponent digits from overflowing, and 100000 is
                // already far outside the range of a double.
                exponent = std::min(exponent * 10 + (text[pos] - '0'), 100000L);
                ++pos;
            }
            if (pos == exponentStart) {
                return false;
            }
            exponent = negativeExponent ? -exponent : exponent;
        }
        if (pos != text.size()) {
            return false;
        }
        // Both factors exact, one rounding: the correctly rounded value, as FloatText gives.
        const long scale = exponent - (static_cast<long>(digits) - integerDigits);
        // For "12.5e3" the mantissa is 125, with 3 digits of which 2 are before the point, so
        // scale is 3 - (3 - 2) = 2 and the value 125 * 100 = 12500. Negative scales divide,
        // because negative powers of ten are not exact doubles.
        if (exactMantissa && scale >= -kMaxExactPowerOf10 && scale <= kMaxExactPowerOf10) {
            const auto m = static_cast<double>(mantissa);
            value = scale < 0 ? m / kPowersOf10[-scale] : m * kPowersOf10[scale];
            out = negative ? -value : value;
            return true;
        }
        const auto [end, error] = FloatText::parse(text.data(), text.data() + text.size(), value);
        if (error == std::errc::result_out_of_range) {
            // Only a non-zero mantissa can be out of range; its decimal magnitude decides.
            const long magnitude = integerDigits - firstSignificant - 1 + exponent;
            // For "1e400" the magnitude is 1 - 0 - 1 + 400 = 400, giving infinity; for "1e-400" it
            // is -400, giving zero.
            value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        } else if (error != std::errc{} || end != text.data() + text.size()) {
            return false;
        }
    }
    // The sign goes on last, so "-0.0" gives negative zero and "-inf" negative infinity.
    out = negative ? -value : value;
    return true;
}

bool PlistScalarText::decodeBase64(std::string_view text, ValueData& out, std::string& problem) {
    static const auto kDecode = [] {
        std::array<int8_t, 256> table{};
        table.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) {
            table[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
        }
        return table;
    }();
    std::string compact;
    compact.reserve(text.size());
    for (const char c : text) {
        if (!XmlText::isSpace(c)) {
            compact += c;
        }
    }
    if (compact.size() % 4 != 0) {
        problem = "its length is not a multiple of 4";
        return false;
    }
    size_t padding = 0;
    // The length is a multiple of 4 and not zero here, so the second last character exists.
    if (!compact.empty() && compact.back() == '=') {
        padding = compact[compact.size() - 2] == '=' ? 2 : 1;
    }
    // The output is filled group by group, so after a failure it may hold the bytes decoded before
    // the bad character.
    out.clear();
    out.reserve(compact.size() / 4 * 3);
    for (size_t group = 0; group < compact.size(); group += 4) {
        uint32_t bits = 0;
        const bool last = group + 4 == compact.size();
        for (size_t i = 0; i < 4; ++i) {
            const char c = compact[group + i];
            // Only the last one or two places of the final group may be padding. In "A===" the
            // second character is still looked up, finds -1 and is reported as '=' before the end.
            const bool isPadding = last && i >= 4 - padding;
            const int8_t sextet = isPadding ? 0 : kDecode[static_cast<uint8_t>(c)];
            if (sextet < 0) {
                problem = c == '=' ? "'=' before the end" : "character " + XmlText::quoted({&c, 1});
                return false;
            }
            bits = (bits << 6) | static_cast<uint32_t>(sextet);
        }
        // Each '=' drops one byte: "AQI=" collects the bits 0x010200 and yields 01 and 02, leaving
        // out the low byte.
        const size_t bytes = last ? 3 - padding : 3;
        for (size_t i = 0; i < bytes; ++i) {
            out.push_back(static_cast<uint8_t>(bits >> (16 - 8 * i)));
        }
    }
    return true;
}

}  // namespace engine
