#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Splits text into the lines a label shows: at every "\n" (a "\r" before it is dropped),
// and, with a width limit, between words so that each line fits. A word wider than the
// limit on its own is split between characters. The spaces at a break are dropped.
class LineBreaker final {
public:
    // Width of one line of text in the units of the limit.
    using Measure = std::function<float(std::string_view line)>;

    // maxWidth 0 or less: no limit. Empty text gives no line; otherwise there is one line
    // per "\n" plus one, some of them possibly empty.
    static std::vector<std::string> breakLines(std::string_view text, float maxWidth,
                                               const Measure& measure);

private:
    static void wrapParagraph(std::string_view paragraph, float maxWidth, const Measure& measure,
                              std::vector<std::string>& lines);
    // Appends the word's longest fitting prefixes as lines; returns what is left over.
    static std::string splitLongWord(std::string_view word, float maxWidth, const Measure& measure,
                                     std::vector<std::string>& lines);
};

}  // namespace engine
