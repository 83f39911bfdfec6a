#pragma once

#include <charconv>

namespace engine {

// Decimal text read as float or double, and written, on every target and whatever locale is in
// force: the contract of std::from_chars with chars_format::general. The value is correctly
// rounded; the text has no leading '+', space or hexadecimal form; "inf", "infinity" and "nan" (any
// case, "nan(chars)" too) are read. A numeral whose value rounds to infinity, or to zero from a
// non-zero mantissa, gives std::errc::result_out_of_range and leaves `value` alone; subnormal
// results are values.
class FloatText final {
public:
    static std::from_chars_result parse(const char* first, const char* last, float& value);
    static std::from_chars_result parse(const char* first, const char* last, double& value);

    // `value` as std::to_chars(first, last, value) writes it: the shortest text that reads back
    // to the same value, in fixed or scientific form, whichever is shorter. Needs 32 chars.
    static std::to_chars_result write(char* first, char* last, double value);
    static std::to_chars_result write(char* first, char* last, float value);
    // `value` with exactly `decimals` digits after a '.', as with chars_format::fixed.
    static std::to_chars_result writeFixed(char* first, char* last, double value, int decimals);

    // What write does where the C++ library has no std::to_chars for reals (libc++ before 14),
    // from the C library's formatting; public so that tests hold it to std::to_chars.
    static std::to_chars_result writeFromPrintf(char* first, char* last, double value);
    static std::to_chars_result writeFromPrintf(char* first, char* last, float value);
};

}  // namespace engine
