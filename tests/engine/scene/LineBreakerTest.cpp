#include "engine/scene/LineBreaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Utf8.h"

namespace engine {
namespace {

// Every character is 10 units wide.
float tenPerCharacter(std::string_view line) {
    return 10.0f * static_cast<float>(Utf8::toCodepoints(line).size());
}

TEST(LineBreakerTest, BreaksAtNewlinesAndBetweenWordsThatPassTheWidth) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        float maxWidth;
        Lines lines;
    };
    const Case cases[] = {
        {"", 0, {}},
        {"", 50, {}},
        {"one", 0, {"one"}},
        {"a\nb", 0, {"a", "b"}},
        {"a\r\nb\n", 0, {"a", "b", ""}},
        {"\n\n", 0, {"", "", ""}},
        {"a very long line", 0, {"a very long line"}},  // no limit: no wrapping
        {"one two three", 70, {"one two", "three"}},    // "one two" is exactly 70
        {"one two three", 69, {"one", "two", "three"}},
        {"one  two", 50, {"one", "two"}},  // spaces at the break go
        {"one  two", 80, {"one  two"}},    // spaces inside a line stay
        {"ab cd\nef gh", 30, {"ab", "cd", "ef", "gh"}},
        {"abcdefgh", 30, {"abc", "def", "gh"}},  // a word wider than the box
        {"xy abcdefgh z", 30, {"xy", "abc", "def", "gh", "z"}},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 20, {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},  // whole characters
        {"abc", 5, {"a", "b", "c"}},  // at least one character per line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineBreaker::breakLines(c.text, c.maxWidth, tenPerCharacter), c.lines)
            << testing::PrintToString(std::string(c.text)) << " in " << c.maxWidth;
    }
}

}  // namespace
}  // namespace engine
