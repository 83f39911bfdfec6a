#include "engine/base/JsonString.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/EventLog.h"

namespace engine {
namespace {

struct JsonCase {
    const char* name;
    std::string text;
    std::string kept;     // NonAscii::Keep, as the event log and analytics write it
    std::string escaped;  // NonAscii::Escape, as Python's json.dumps writes it
};

class JsonStringTest : public testing::TestWithParam<JsonCase> {};

TEST_P(JsonStringTest, WritesAValidLiteralInBothForms) {
    const JsonCase& c = GetParam();
    EXPECT_EQ(JsonString::quoted(c.text), c.kept) << "with the characters beyond ASCII kept";
    EXPECT_EQ(JsonString::quoted(c.text, JsonString::NonAscii::Escape), c.escaped)
        << "with the characters beyond ASCII escaped";
}

// A character above U+FFFF needs a surrogate pair when escaped: U+1F600 minus 0x10000 is 0xF600,
// whose upper ten bits 0x3D give d83d and whose lower ten bits 0x200 give de00. The text with a
// zero inside carries an explicit length, since a plain literal would end at the zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonStringTest,
    testing::Values(
        JsonCase{"Empty", "", "\"\"", "\"\""},
        JsonCase{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\"", "\"a\\\"b\\\\c\""},
        JsonCase{"ShortEscapes", "\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\"", "\"\\n\\r\\t\\b\\f\""},
        JsonCase{"OtherControlsAndDelete", std::string("\x01\x1f\x7f", 3),
                 "\"\\u0001\\u001f\\u007f\"", "\"\\u0001\\u001f\\u007f\""},
        JsonCase{"NulInside", std::string("a\0b", 3), "\"a\\u0000b\"", "\"a\\u0000b\""},
        JsonCase{"Accented", "Cr\xC3\xA8me", "\"Cr\xC3\xA8me\"", "\"Cr\\u00e8me\""},
        JsonCase{"BeyondTheBasicPlane", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\"",
                 "\"\\ud83d\\ude00\""},
        JsonCase{"ReplacementCharacterItself", "\xEF\xBF\xBD", "\"\xEF\xBF\xBD\"", "\"\\ufffd\""},
        JsonCase{"MalformedBytes", "a\xFF\xC3", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\"",
                 "\"a\\ufffd\\ufffd\""}),
    [](const testing::TestParamInfo<JsonCase>& param) { return std::string(param.param.name); });

// A log line naming a file whose name is not UTF-8 must still give an events.jsonl line that
// JSON readers accept: JSON text is UTF-8.
TEST(EventJsonTest, ALogLineWithMalformedUtf8StaysValidJson) {
    Event event;
    event.kind = "log";
    event.fields.emplace_back("text", std::string("Cannot read levels/\xFF\xFE.plist"));
    // The byte 0xFF occurs in no valid UTF-8 sequence, so finding it would mean raw input got
    // through.
    EXPECT_EQ(event.toJson().find('\xFF'), std::string::npos)
        << "a malformed byte must not reach the JSON line: " << event.toJson();
    EXPECT_NE(event.toJson().find("levels/\xEF\xBF\xBD\xEF\xBF\xBD.plist"), std::string::npos)
        << event.toJson();
}

}  // namespace
}  // namespace engine
