/*
 * Turns option text into a number by strict parsing: the parser must use up the whole text, and
 * the value must lie in the caller's inclusive range. On failure the error quotes the text and the
 * range; on success it is left untouched.
 */
#include "NumberOption.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/base/FloatText.h"

namespace {

// "12", "4000000000": a real in range shown without exponent or trailing zeros.
std::string shown(double value) {
    char text[64];
    // With %.15g the value 4.0e9 comes out as 4000000000; an exponent appears only from 1e15 up.
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

}  // namespace

std::optional<double> NumberOption::real(std::string_view text, double lowest, double highest,
                                         std::string* error) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = engine::FloatText::parse(text.data(), end, value);
    // NaN would pass both range comparisons, so isfinite has to catch it.
    if (text.empty() || problem != std::errc() || stop != end || !std::isfinite(value) ||
        value < lowest || value > highest) {
        *error =
            std::string(text) + ": not a number from " + shown(lowest) + " to " + shown(highest);
        return std::nullopt;
    }
    return value;
}

std::optional<uint64_t> NumberOption::whole(std::string_view text, uint64_t lowest,
                                            uint64_t highest, std::string* error) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    // On overflow from_chars leaves value at 0, which may lie in the range, so the error code is
    // tested too.
    if (!digits || problem != std::errc() || stop != end || value < lowest || value > highest) {
        *error = std::string(text) + ": not a whole number from " + std::to_string(lowest) +
                 " to " + std::to_string(highest);
        return std::nullopt;
    }
    return value;
}
