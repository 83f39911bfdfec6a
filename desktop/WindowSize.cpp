/*
 * Splits the text at the first x, reads each half as a whole number and then holds both against
 * the limits. Reading and range test are separate steps, so a malformed text and a side out of
 * range get different messages.
 */
#include "WindowSize.h"

#include <charconv>
#include <limits>
#include <utility>

namespace {

// The whole decimal number that is all of `text` (a huge one as the largest
// long), or nullopt.
std::optional<long> wholeNumber(std::string_view text) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // A minus sign is refused here because from_chars would take it for a long. Comparing stop
    // with end refuses a tail, as in "720x2" from "1280x720x2".
    if (text.empty() || text.front() == '-' || stop != end)
        return std::nullopt;
    // On overflow from_chars still moves stop past the digits but leaves value alone. The largest
    // long stands in, so the caller reports a side out of range, not a malformed text.
    if (ec == std::errc::result_out_of_range)
        return std::numeric_limits<long>::max();
    if (ec != std::errc())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<WindowSize> WindowSize::parse(std::string_view text, std::string* error) {
    const size_t x = text.find_first_of("xX");
    const std::string_view widthText = text.substr(0, x);
    const std::string_view heightText =
        x == std::string_view::npos ? std::string_view() : text.substr(x + 1);
    const std::optional<long> width = wholeNumber(widthText);
    const std::optional<long> height = wholeNumber(heightText);
    if (x == std::string_view::npos || !width || !height) {
        std::string message(1, '"');
        message += text;
        message += "\" is not WIDTHxHEIGHT in whole window points, e.g. 1280x720";
        *error = std::move(message);
        return std::nullopt;
    }
    const std::pair<const char*, std::string_view> sides[] = {{"width", widthText},
                                                              {"height", heightText}};
    const long values[] = {*width, *height};
    for (int i = 0; i < 2; ++i) {
        if (values[i] < kSmallest || values[i] > kLargest) {
            *error = std::string(text) + ": the " + sides[i].first + " " +
                     std::string(sides[i].second) + " is outside " + std::to_string(kSmallest) +
                     " to " + std::to_string(kLargest);
            return std::nullopt;
        }
    }
    return WindowSize{static_cast<int>(*width), static_cast<int>(*height)};
}
