#pragma once

#include <charconv>

namespace engine {

// Decimal text read as float or double, on every target and whatever locale is in force: the
// contract of std::from_chars with chars_format::general. The value is correctly rounded; the
// text has no leading '+', space or hexadecimal form; "inf", "infinity" and "nan" (any case,
// "nan(chars)" too) are read. A numeral whose value rounds to infinity, or to zero from a
// non-zero mantissa, gives std::errc::result_out_of_range and leaves `value` alone; subnormal
// results are values.
class FloatText final {
public:
    static std::from_chars_result parse(const char* first, const char* last, float& value);
    static std::from_chars_result parse(const char* first, const char* last, double& value);
};

}  // namespace engine
