/*
 * Splits script text into numbered command lines and converts their arguments to numbers on
 * request. Parsing itself never rejects a script: words are kept as text, so an unknown command or
 * a malformed number comes to light only when a caller looks it up or asks for its value.
 */
#include "engine/testing/Script.h"

#include <cmath>
#include <sstream>
#include <string_view>

#include "engine/base/FloatText.h"

namespace engine {

Script Script::parse(const std::string& text, const std::string& sourceName) {
    Script script;
    script.source_ = sourceName;
    // A UTF-8 byte-order mark, which some editors put first, is no part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const bool marked = std::string_view(text).substr(0, kByteOrderMark.size()) == kByteOrderMark;
    std::istringstream in(marked ? text.substr(kByteOrderMark.size()) : text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line. "tap 10 20 # start"
        // leaves "tap 10 20 ", whose last blank the loop below removes.
        const auto hash = raw.find('#');
        std::string content = raw.substr(0, hash);
        while (!content.empty() &&
               (content.back() == '\r' || content.back() == ' ' || content.back() == '\t')) {
            content.pop_back();
        }
        std::istringstream words(content);
        Line line;
        line.number = number;
        // A line without words is dropped after it was counted, so later lines keep their numbers
        // in the file.
        if (!(words >> line.command))
            continue;
        const auto first = content.find_first_not_of(" \t");
        line.text = content.substr(first);
        for (std::string word; words >> word;)
            line.args.push_back(word);
        script.lines_.push_back(std::move(line));
    }
    return script;
}

std::optional<double> Script::number(const Line& line, size_t index) {
    if (index >= line.args.size())
        return std::nullopt;
    const std::string& word = line.args[index];
    double value = 0;
    const char* begin = word.data();
    const char* end = begin + word.size();
    if (begin != end && *begin == '+')
        ++begin;
    auto [next, ec] = FloatText::parse(begin, end, value);
    // The parse must reach the end of the word: "12px" is refused although it starts with a
    // number.
    if (ec != std::errc() || next != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace engine
