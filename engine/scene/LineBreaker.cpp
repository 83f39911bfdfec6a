#include "engine/scene/LineBreaker.h"

#include "engine/base/Utf8.h"

namespace engine {

std::vector<std::string> LineBreaker::breakLines(std::string_view text, float maxWidth,
                                                 const Measure& measure) {
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.remove_suffix(1);
        if (maxWidth > 0) {
            wrapParagraph(paragraph, maxWidth, measure, lines);
        } else {
            lines.emplace_back(paragraph);
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

void LineBreaker::wrapParagraph(std::string_view paragraph, float maxWidth, const Measure& measure,
                                std::vector<std::string>& lines) {
    std::string line;
    bool lineHasWord = false;
    size_t start = 0;
    while (start <= paragraph.size()) {
        size_t end = paragraph.find(' ', start);
        if (end == std::string_view::npos)
            end = paragraph.size();
        const std::string_view word = paragraph.substr(start, end - start);
        start = end + 1;

        std::string candidate = lineHasWord ? line + ' ' : line;
        candidate += word;
        if (!lineHasWord || measure(candidate) <= maxWidth) {
            // The first word of a line always goes in (split below when too wide).
            line = std::move(candidate);
            lineHasWord = true;
        } else {
            // Spaces that ended the line go with the break.
            lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
            line.assign(word);
        }
        if (measure(line) > maxWidth)
            line = splitLongWord(line, maxWidth, measure, lines);
    }
    lines.push_back(std::move(line));
}

std::string LineBreaker::splitLongWord(std::string_view word, float maxWidth,
                                       const Measure& measure, std::vector<std::string>& lines) {
    while (measure(word) > maxWidth) {
        // The longest prefix that fits, but at least one character so the walk moves on.
        size_t fit = 0;
        for (size_t pos = 0; pos < word.size();) {
            char32_t c;
            const size_t next = pos + Utf8::decode(word, pos, &c);
            if (fit > 0 && measure(word.substr(0, next)) > maxWidth)
                break;
            fit = pos = next;
        }
        // A single character too wide for the box stays the rest of the word.
        if (fit == word.size())
            break;
        lines.emplace_back(word.substr(0, fit));
        word.remove_prefix(fit);
    }
    return std::string(word);
}

}  // namespace engine
