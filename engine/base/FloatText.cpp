/*
 * Reads and writes float and double text in one form whatever the locale. Reading hands the text
 * to fast_float, then turns numerals that became infinite or vanished to zero into range errors.
 * Writing goes to std::to_chars, or, where GLIMMER_REAL_TO_CHARS is 0, rebuilds the same layout
 * from snprintf output. The float and double overloads share one template per direction, and no
 * state is kept between calls.
 */
#include "engine/base/FloatText.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

// libc++ gained std::to_chars for floating-point types in version 14.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define GLIMMER_REAL_TO_CHARS 0
#else
// Standard libraries other than libc++ land here too. _LIBCPP_VERSION comes from the library's own
// headers, so this test has to stay below the includes.
#define GLIMMER_REAL_TO_CHARS 1
#endif

namespace engine {
namespace {

template <typename Real>
std::from_chars_result parseReal(const char* first, const char* last, Real& value) {
    // A local takes the result, so a number rejected further down never reaches value.
    Real read = 0;
    const fast_float::from_chars_result result = fast_float::from_chars(first, last, read);
    if (result.ec != std::errc()) {
        return {result.ptr, result.ec};
    }
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    // Tells a numeral from the words inf and nan, which begin with a letter: "inf" may give
    // infinity, but "1e999" may not.
    const bool numeral = digits != last && (*digits == '.' || (*digits >= '0' && *digits <= '9'));
    if (numeral && std::isinf(read)) {
        return {result.ptr, std::errc::result_out_of_range};
    }
    if (numeral && read == 0) {
        // A non-zero digit before the exponent means the number was too small to hold: "1e-999" is
        // an error, while "0.00" and "0e5" are true zeros.
        for (const char* p = digits; p != result.ptr && *p != 'e' && *p != 'E'; ++p) {
            if (*p >= '1' && *p <= '9') {
                return {result.ptr, std::errc::result_out_of_range};
            }
        }
    }
    value = read;
    return {result.ptr, std::errc()};
}

// Copies all of text or nothing, and adds no terminator, as std::to_chars does.
std::to_chars_result copyOut(char* first, char* last, const std::string& text) {
    if (text.size() > static_cast<size_t>(last - first))
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The shortest round-tripping digits from printf's %e, laid out as std::to_chars lays them out.
template <typename Real>
std::to_chars_result writeRealFromPrintf(char* first, char* last, Real value) {
    if (std::isnan(value))
        return copyOut(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value))
        return copyOut(first, last, value < 0 ? "-inf" : "inf");
    char printed[64];
    // Precision p prints p + 1 significant digits, so this tries 1 to 9 digits for float and 1 to
    // 17 for double; the last count is enough to round-trip.
    for (int precision = 0; precision < std::numeric_limits<Real>::max_digits10; ++precision) {
        std::snprintf(printed, sizeof printed, "%.*e", precision, static_cast<double>(value));
        Real read = 0;
        const char* stop = std::strchr(printed, 'e');
        std::string plain(static_cast<const char*>(printed), stop);
        if (const size_t point = plain.find_first_not_of("-0123456789"); point != std::string::npos)
            plain[point] = '.';  // a locale's decimal comma
        plain += stop;
        fast_float::from_chars(plain.data(), plain.data() + plain.size(), read);
        if (read == value)
            break;
    }
    // printed: [-]d[.ddd]e±xx
    const char* stop = std::strchr(printed, 'e');
    // The exponent keeps its sign here: "e-05" gives -5.
    const int exponent = std::atoi(stop + 1);
    std::string digits;
    for (const char* p = printed; p != stop; ++p) {
        if (*p >= '0' && *p <= '9')
            digits += *p;
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int count = static_cast<int>(digits.size());
    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number: std::to_chars writes all its digits, not the shortest ones and zeros.
        char whole[400];
        // The largest double has 309 digits before the point, so 400 chars hold it.
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        fixed = whole;
    } else if (exponent >= 0) {
        // 12.5 has digits "125" and exponent 1, so the point goes in at index 2.
        fixed = digits;
        fixed.insert(static_cast<size_t>(exponent + 1), 1, '.');
    } else {
        // 0.00125 has digits "125" and exponent -3, so two zeros follow the point.
        fixed = "0.";
        fixed.append(static_cast<size_t>(-exponent - 1), '0');
        fixed += digits;
    }
    std::string scientific = digits;
    if (count > 1)
        scientific.insert(1, 1, '.');
    // The exponent has at least two digits, as in "1e+05".
    const int magnitude = std::abs(exponent);
    scientific += exponent < 0 ? "e-" : "e+";
    if (magnitude < 10)
        scientific += '0';
    scientific += std::to_string(magnitude);
    std::string text = std::signbit(value) ? "-" : "";
    // A tie goes to the fixed form: 10000 stays "10000" beside "1e+04", but 100000 becomes
    // "1e+05".
    text += fixed.size() <= scientific.size() ? fixed : scientific;
    return copyOut(first, last, text);
}

template <typename Real>
std::to_chars_result writeReal(char* first, char* last, Real value) {
#if GLIMMER_REAL_TO_CHARS
    return std::to_chars(first, last, value);
#else
    return writeRealFromPrintf(first, last, value);
#endif
}

}  // namespace

std::to_chars_result FloatText::write(char* first, char* last, double value) {
    return writeReal(first, last, value);
}

// Not widened to double: 0.1f is written "0.1", where the widened value would need
// "0.10000000149011612".
std::to_chars_result FloatText::write(char* first, char* last, float value) {
    return writeReal(first, last, value);
}

std::to_chars_result FloatText::writeFromPrintf(char* first, char* last, double value) {
    return writeRealFromPrintf(first, last, value);
}

std::to_chars_result FloatText::writeFromPrintf(char* first, char* last, float value) {
    return writeRealFromPrintf(first, last, value);
}

std::to_chars_result FloatText::writeFixed(char* first, char* last, double value, int decimals) {
#if GLIMMER_REAL_TO_CHARS
    return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
#else
    char printed[400];
    const int length = std::snprintf(printed, sizeof printed, "%.*f", decimals, value);
    // snprintf returns the length the full text needs, so a length of 400 or more means that
    // printed was cut short.
    if (length < 0 || static_cast<size_t>(length) >= sizeof printed)
        return {last, std::errc::value_too_large};
    std::string text(printed, static_cast<size_t>(length));
    if (const size_t point = text.find_first_not_of("-0123456789"); point != std::string::npos)
        text[point] = '.';  // a locale's decimal comma
    return copyOut(first, last, text);
#endif
}

// Parsed directly as float, since reading a double and narrowing it would round twice.
std::from_chars_result FloatText::parse(const char* first, const char* last, float& value) {
    return parseReal(first, last, value);
}

std::from_chars_result FloatText::parse(const char* first, const char* last, double& value) {
    return parseReal(first, last, value);
}

}  // namespace engine
