#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// A scenario as plain text: one command per line, words separated by blanks,
// "#" starts a comment.
class Script final {
public:
    struct Line {
        int number = 0;    // 1-based line in the file
        std::string text;  // the line as written, comment removed
        std::string command;
        std::vector<std::string> args;
    };

    // Splits a script into its command lines (blank and comment lines dropped); a UTF-8
    // byte-order mark at the start is skipped.
    static Script parse(const std::string& text, const std::string& sourceName);

    const std::vector<Line>& lines() const { return lines_; }
    const std::string& sourceName() const { return source_; }

    // Reads argument `index` of a line as a finite number.
    static std::optional<double> number(const Line& line, size_t index);

private:
    std::vector<Line> lines_;
    std::string source_;
};

}  // namespace engine
