/*
 * Decodes short byte strings and compares the code points, with one U+FFFD for each byte that
 * belongs to no valid sequence.
 */
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(Utf8Test, DecodesCharactersAndReplacesMalformedBytesOneByOne) {
    struct Case {
        std::string text;
        std::u32string characters;
    };
    // The letter a is also a hex digit, so it stands in a literal of its own; otherwise it would
    // be read as part of the escape. The truncated E2 82 gives two replacements, and the a after
    // it survives.
    const Case cases[] = {
        {"", U""},
        {"Az", U"Az"},
        {"\xC3\xA9", U"\u00e9"},
        {"\xE2\x82\xAC", U"\u20ac"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\x80"
         "a",
         U"\ufffda"},                                       // stray continuation byte
        {"\xC3", U"\ufffd"},                                // truncated
        {"\xC0\xAF", U"\ufffd\ufffd"},                      // overlong
        {"\xED\xA0\x80", U"\ufffd\ufffd\ufffd"},            // surrogate
        {"\xF4\x90\x80\x80", U"\ufffd\ufffd\ufffd\ufffd"},  // beyond U+10FFFF
        {"\xE2\x82"
         "a",
         U"\ufffd\ufffda"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::toCodepoints(c.text), c.characters) << testing::PrintToString(c.text);
    }
}

}  // namespace
}  // namespace engine
