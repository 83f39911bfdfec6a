/*
 * Writes Value trees as XML property lists and checks the exact text, the refusal of trees that
 * XML cannot hold, and that PlistReader gets an equal tree back. The helpers written and reread
 * are the two halves of that round trip: tree to text, then text to tree. Layout and number
 * formats are compared as text, while data lines and fixtures are compared as trees, so those do
 * not depend on how the text is laid out.
 */
#include "engine/io/PlistWriter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/io/PlistReader.h"
#include "tests/engine/io/PlistJson.h"
#include "tests/support/NonFinite.h"

namespace engine {
namespace {

using testsupport::kInf;

// A refusal marks the test failed with the writer's reason and returns empty text. Passing that on
// to reread fails as well, since empty input has no plist element.
std::string written(const Value& root) {
    std::string error;
    const std::optional<std::string> text = PlistWriter::write(root, &error);
    EXPECT_TRUE(text) << error;
    return text.value_or("");
}

Value reread(const std::string& text) {
    const PlistResult result = PlistReader::parse(text, "written.plist");
    EXPECT_TRUE(result.ok()) << result.error << "\n" << text;
    return result.value;
}

// The root value is not indented, and each level inside it adds one tab. Base64 lines stand at the
// same depth as their data tag, empty containers are self-closed, and keys come out in the order
// they were set.
TEST(PlistWriterTest, WritesTheAppleLayoutWithTabs) {
    ValueDict root;
    root.set("name", "Kitchen");
    root.set("list", ValueArray{1, 2.5, true, false});
    root.set("empty", ValueDict{});
    root.set("none", ValueArray{});
    // The star unwraps what makeDate returns, which needs a valid date. Setting the plain literal
    // would store a string and write a string element.
    root.set("when", *Value::makeDate("2024-01-31T12:34:56Z"));
    root.set("bytes", ValueData{'G', 'l', 'i', 'm', 'm', 'e', 'r'});
    EXPECT_EQ(written(Value(root)),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>name</key>\n"
              "\t<string>Kitchen</string>\n"
              "\t<key>list</key>\n"
              "\t<array>\n"
              "\t\t<integer>1</integer>\n"
              "\t\t<real>2.5</real>\n"
              "\t\t<true/>\n"
              "\t\t<false/>\n"
              "\t</array>\n"
              "\t<key>empty</key>\n"
              "\t<dict/>\n"
              "\t<key>none</key>\n"
              "\t<array/>\n"
              "\t<key>when</key>\n"
              "\t<date>2024-01-31T12:34:56Z</date>\n"
              "\t<key>bytes</key>\n"
              "\t<data>\n"
              "\tR2xpbW1lcg==\n"
              "\t</data>\n"
              "</dict>\n"
              "</plist>\n");
}

TEST(PlistWriterTest, LongDataIsSplitIntoLinesThatReadBack) {
    ValueData bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The cast keeps the product modulo 256, so index 37 gives 259 and is stored as 3. As 7 is
        // odd, the first 256 bytes are all different, and lost or swapped bytes would show.
        bytes[i] = static_cast<uint8_t>(i * 7);
    }
    // Sizes 1, 2 and 3 end with two, one and no padding signs. 51 bytes make 17 full groups, or 68
    // characters, and its neighbours end in a padded group.
    for (size_t size : {0, 1, 2, 3, 50, 51, 52, 300}) {
        const Value data(ValueData(bytes.begin(), bytes.begin() + size));
        EXPECT_EQ(reread(written(data)), data) << size;
    }
}

TEST(PlistWriterTest, EscapesMarkupInKeysAndStrings) {
    ValueDict root;
    // The carriage return must be written as a character reference. Written raw, it would be
    // merged with the line feed on reading, and the tree would come back different.
    root.set("a<b>&\"c'", "x < y && \"q\" 'z' > w\r\n");
    const std::string text = written(Value(root));
    EXPECT_NE(text.find("<key>a&lt;b&gt;&amp;&quot;c&apos;</key>"), std::string::npos) << text;
    EXPECT_NE(
        text.find("<string>x &lt; y &amp;&amp; &quot;q&quot; &apos;z&apos; &gt; w&#13;\n</string>"),
        std::string::npos)
        << text;
    EXPECT_EQ(reread(text), Value(root));
}

TEST(PlistWriterTest, RealsUseTheShortestFormThatReadsBackExactly) {
    // Whole numbers keep a fraction of .0, and exponents have at least two digits. The smallest
    // double needs just the one digit 5 to read back exactly. NaN is written without its sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.0, "1.0"},
        {-3.0, "-3.0"},
        {0.1, "0.1"},
        {2.5, "2.5"},
        {100.26, "100.26"},
        {1e100, "1e+100"},
        {1.5e-7, "1.5e-07"},
        {-0.0, "-0.0"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        const std::string text = written(Value(c.value));
        EXPECT_NE(text.find(std::string("<real>") + c.text + "</real>"), std::string::npos)
            << c.text << "\n"
            << text;
        // For the NaN rows this relies on Value equality treating two NaN values as equal, unlike
        // the comparison of plain doubles.
        EXPECT_EQ(reread(text), Value(c.value)) << c.text;
    }
}

// A locale whose decimal separator is a comma must change neither writing nor reading.
TEST(PlistWriterTest, RealsIgnoreTheLocale) {
    const char* locale = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        // setlocale returns null and changes nothing when a locale is not installed, so the loop
        // stops at the first one that took effect.
        if (std::setlocale(LC_ALL, name)) {
            locale = name;
            break;
        }
    }
    if (!locale) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    char probe[16];
    // snprintf follows the locale, so this shows that the decimal comma really was active while
    // the text was written and read.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const std::string text = written(Value(ValueArray{1.5, -0.25, 6.02e23}));
    const Value back = reread("<plist><real>1.5</real></plist>");
    // The locale belongs to the whole process. It is restored before the results are checked, so
    // that later tests do not inherit it.
    std::setlocale(LC_ALL, "C");
    EXPECT_STREQ(probe, "1,5") << "the locale " << locale << " should use a decimal comma";
    EXPECT_NE(text.find("<real>1.5</real>"), std::string::npos) << text;
    EXPECT_NE(text.find("<real>-0.25</real>"), std::string::npos) << text;
    EXPECT_NE(text.find("<real>6.02e+23</real>"), std::string::npos) << text;
    EXPECT_EQ(back, Value(1.5));
}

TEST(PlistWriterTest, RefusesTreesXmlCannotCarry) {
    ValueDict badKey;
    badKey.set("bell\x07", 1);
    // The empty array is level one and the loop wraps it kMaxDepth times, giving one level too
    // many. Moving avoids copying the growing tree at each step.
    Value deep(ValueArray{});
    for (size_t i = 0; i < PlistReader::kMaxDepth; ++i) {
        ValueArray wrapper;
        wrapper.push_back(std::move(deep));
        deep = Value(std::move(wrapper));
    }
    // A null is refused at the root and inside an array alike. EF BF BE is well-formed UTF-8 for
    // U+FFFE, which XML still forbids.
    const struct {
        Value root;
        const char* error;
    } cases[] = {
        {Value(), "a null value has no property-list form"},
        {Value(ValueArray{1, Value()}), "a null value has no property-list form"},
        {Value("nul\x01"), "a string 'nul\\x01' holds character U+0001, which XML does not allow"},
        {Value(badKey), "a key 'bell\\x07' holds character U+0007"},
        {Value("\xFF"), "a string '\xFF' holds invalid UTF-8 (byte 0xFF at offset 0)"},
        {Value("\xEF\xBF\xBE"), "holds character U+FFFE"},
        {deep, "nesting deeper than 512 levels of <dict> and <array>"},
    };
    for (const auto& c : cases) {
        // Declared anew for each row, so text left from an earlier refusal cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(PlistWriter::write(c.root, &error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_FALSE(PlistWriter::write(Value()));  // the error text is optional
}

TEST(PlistWriterTest, RoundTripOfEveryFixtureGivesAnEqualTree) {
    for (const std::string& path : test::plistFixturePaths()) {
        const PlistResult original = PlistReader::readFile(path);
        ASSERT_TRUE(original.ok()) << original.error;
        const std::string text = written(original.value);
        EXPECT_EQ(reread(text), original.value) << path;
        // Writing the reread tree must give identical text, so saving a file again without changes
        // leaves it as it was.
        EXPECT_EQ(written(reread(text)), text) << path;
    }
}

}  // namespace
}  // namespace engine
