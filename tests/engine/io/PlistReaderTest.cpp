/*
 * Feeds XML property lists to PlistReader and compares the tree or the error text that comes back.
 * Well-formed bodies go through parseValue, which wraps them with document, parses them and hands
 * back the root value; malformed input goes to parse, either whole or wrapped by document. Each
 * parse starts from its own text and the tests share no state. The last tests use files in a
 * temporary folder to cover readFile, which adds the checks on size, file kind and opening.
 */
#include "engine/io/PlistReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/io/IoTestSupport.h"
#include "tests/support/NonFinite.h"

namespace engine {
namespace {

using testsupport::kInf;

// The second argument only names the source, and no such file is opened. Error texts expected from
// this helper therefore start with Level.plist, mostly followed by a line number.
PlistResult parse(std::string_view text) {
    return PlistReader::parse(text, "Level.plist");
}

// The document that holds body as its root value, starting on line 4.
std::string document(const std::string& body) {
    // The body is pasted in without escaping or checking, so a test can also use this to place
    // broken markup inside an otherwise valid document.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// Uses EXPECT because the fatal ASSERT macros need a function that returns void. After a failed
// parse the test is marked failed and goes on with the null value that a failed result carries.
Value parseValue(const std::string& body) {
    const PlistResult result = parse(document(body));
    EXPECT_TRUE(result.ok()) << body << "\n" << result.error;
    return result.value;
}

TEST(PlistReaderTest, ReadsEveryValueType) {
    const Value root = parseValue(
        "<dict>"
        "<key>s</key><string>text</string>"
        "<key>i</key><integer>-12</integer>"
        "<key>r</key><real>0.75</real>"
        "<key>t</key><true/>"
        "<key>f</key><false/>"
        "<key>d</key><date>2024-01-31T12:34:56Z</date>"
        "<key>b</key><data>R2xpbW1lcg==</data>"
        "<key>a</key><array><integer>1</integer><string>two</string></array>"
        "<key>n</key><dict><key>x</key><integer>3</integer></dict>"
        "</dict>");
    // Stops here if the root is not a dictionary, since the lookups by key below would mean
    // nothing.
    ASSERT_TRUE(root.isDictionary());
    EXPECT_EQ(root["s"], Value("text"));
    EXPECT_EQ(root["i"], Value(-12));
    EXPECT_EQ(root["r"], Value(0.75));
    EXPECT_EQ(root["t"], Value(true));
    EXPECT_EQ(root["f"], Value(false));
    // The date is compared as text through asDate, because a Value built from the same literal
    // would be a string and not a date.
    EXPECT_EQ(root["d"].asDate(), "2024-01-31T12:34:56Z");
    // Twelve base64 characters form three groups of four, or nine bytes; the two padding signs
    // take away two, leaving these seven.
    EXPECT_EQ(root["b"], Value(ValueData{'G', 'l', 'i', 'm', 'm', 'e', 'r'}));
    EXPECT_EQ(root["a"], Value(ValueArray{1, "two"}));
    EXPECT_EQ(root["n"]["x"], Value(3));
}

TEST(PlistReaderTest, AnyValueCanBeTheRoot) {
    EXPECT_EQ(parseValue("<string>solo</string>"), Value("solo"));
    // The self-closed form and the open-and-close pair must both give an empty container, not a
    // null value.
    EXPECT_EQ(parseValue("<array/>"), Value(ValueArray{}));
    EXPECT_EQ(parseValue("<dict></dict>"), Value(ValueDict{}));
    EXPECT_EQ(parseValue("<true/>"), Value(true));
    // Declaration and DOCTYPE are optional; comments and processing instructions are skipped.
    const PlistResult bare =
        parse("<!-- c --><plist><?pi x?><!-- c --><integer>1</integer></plist><!-- c -->");
    ASSERT_TRUE(bare.ok()) << bare.error;
    EXPECT_EQ(bare.value, Value(1));
    // A UTF-8 byte order mark may precede the declaration.
    const PlistResult marked = parse("\xEF\xBB\xBF" + document("<integer>2</integer>"));
    ASSERT_TRUE(marked.ok()) << marked.error;
    EXPECT_EQ(marked.value, Value(2));
}

TEST(PlistReaderTest, KeepsDictionaryOrderAndALaterDuplicateReplacesTheValueInPlace) {
    const Value root = parseValue(
        "<dict><key>zebra</key><integer>1</integer><key>apple</key><integer>2</integer>"
        "<key>mango</key><integer>3</integer><key>zebra</key><integer>4</integer></dict>");
    // The second zebra changes the value from 1 to 4 but adds no entry, so three keys remain and
    // zebra stays first.
    EXPECT_EQ(root.asDictionary().keys(), (std::vector<std::string>{"zebra", "apple", "mango"}));
    EXPECT_EQ(root["zebra"], Value(4));

    // The same rule with twelve keys. Key 5 is set again after key 11, and its value also changes
    // type, from the integer 5 to a string, while the key order must stay as first read.
    std::string body = "<dict>";
    std::vector<std::string> keys;
    for (int i = 0; i < 12; ++i) {
        keys.push_back("key " + std::to_string(i));
        body += "<key>" + keys.back() + "</key><integer>" + std::to_string(i) + "</integer>";
    }
    body += "<key>key 5</key><string>later</string></dict>";
    const Value large = parseValue(body);
    EXPECT_EQ(large.asDictionary().keys(), keys);
    EXPECT_EQ(large["key 5"], Value("later"));
    // The last key added before the duplicate must still be found with its own value.
    EXPECT_EQ(large["key 11"], Value(11));
}

// Line breaks and spaces between tags are layout and must leave no trace in the tree, so a
// container holding only white space equals a self-closed one.
TEST(PlistReaderTest, ReadsNestedAndEmptyContainers) {
    const Value root = parseValue(
        "<array>\n"
        "  <array><dict><key>k</key><array><dict/></array></dict></array>\n"
        "  <dict/>\n  <array>\n  </array>\n  <dict>\n  </dict>\n"
        "</array>");
    // The expected tree is built from the inside out: an array of four items, the first being an
    // array that holds one dictionary, whose key k holds an array with one empty dictionary.
    ValueDict inner;
    inner.set("k", ValueArray{ValueDict{}});
    EXPECT_EQ(root, Value(ValueArray{ValueArray{inner}, ValueDict{}, ValueArray{}, ValueDict{}}));
}

TEST(PlistReaderTest, StringsKeepWhitespaceAndDecodeEntitiesAndCData) {
    // A raw carriage return and line feed pair becomes one line feed, as XML requires, while a
    // carriage return written as a character reference survives because references are decoded
    // after that step. Decimal 65 is A, hexadecimal 42 is B, and 1F3AF needs four UTF-8 bytes.
    // Markup inside a CDATA section is plain text, and a comment vanishes and joins the text on
    // either side of it.
    const struct {
        const char* body;
        const char* text;
    } cases[] = {
        {"<string>  </string>", "  "},
        {"<string> \tpadded\t </string>", " \tpadded\t "},
        {"<string>two\nlines</string>", "two\nlines"},
        {"<string>crlf\r\nline</string>", "crlf\nline"},
        {"<string>cr&#13;kept</string>", "cr\rkept"},
        {"<string>&amp;&lt;&gt;&quot;&apos;</string>", "&<>\"'"},
        {"<string>&#65;&#x42;&#x1F3AF;</string>", "AB\xF0\x9F\x8E\xAF"},
        {"<string><![CDATA[<raw> & ]]>after</string>", "<raw> & after"},
        {"<string>a<!-- note -->b</string>", "ab"},
        {"<string>Caf\xC3\xA9 \xE6\x97\xA5</string>", "Caf\xC3\xA9 \xE6\x97\xA5"},
        {"<string></string>", ""},
        {"<string/>", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseValue(c.body), Value(c.text)) << c.body;
    }
    // Keys follow the same rules.
    const Value root = parseValue("<dict><key> a &amp; b </key><true/></dict>");
    // The spaces at both ends of the key are part of it, so trimming keys would break lookups.
    EXPECT_EQ(root.asDictionary().keys(), std::vector<std::string>{" a & b "});
    // A decoded key outlives the decoded text of its value.
    const Value both = parseValue(
        "<dict><key>a&amp;b</key><string>c&lt;d</string>"
        "<key>long key &gt; eight bytes</key><integer>&#49;2</integer></dict>");
    // The integer is written as character reference 49, which is the digit 1, followed by a plain
    // 2. References are decoded before the number is converted, which gives 12.
    ValueDict expected;
    expected.set("a&b", "c<d");
    expected.set("long key > eight bytes", 12);
    EXPECT_EQ(both, Value(expected));
    // ... and the decoded keys inside its value, when that is a dictionary or an array of them.
    const Value nested = parseValue(
        "<dict><key>outer &apos;key&apos; of some length</key>"
        "<dict><key>inner &gt; key</key><true/></dict>"
        "<key>list &amp; more</key><array><dict><key>x&lt;y</key><false/></dict></array></dict>");
    // Keys at both levels contain references, so an inner key that overwrote the decoded text of
    // its outer key would make this comparison fail.
    ValueDict inner;
    inner.set("inner > key", true);
    ValueDict inList;
    inList.set("x<y", false);
    ValueDict outer;
    outer.set("outer 'key' of some length", inner);
    outer.set("list & more", ValueArray{Value(inList)});
    EXPECT_EQ(nested, Value(outer));
}

TEST(PlistReaderTest, TagsMayEndAfterWhitespaceAndNamesMustMatchWhole) {
    // XML allows white space between a name and the closing bracket in start tags and end tags
    // alike, so both spellings must give equal trees.
    EXPECT_EQ(parseValue("<dict ><key >k</key ><string >v</string\n></dict\t>"),
              parseValue("<dict><key>k</key><string>v</string></dict>"));
    // White space alone between the tags of a true element still counts as empty; other text there
    // is an error, as the table of bad input shows.
    EXPECT_EQ(parseValue("<array><true /><false\n/><true> </true></array>"),
              Value(ValueArray{true, false, true}));
    // These names differ from a valid one by a letter added, dropped or changed at the end.
    // Comparing only a prefix, or only the first three letters of date and data, would accept
    // them.
    for (const char* body :
         {"<string>v</strings>", "<string>v</strin>", "<strings>v</strings>",
          "<dict><keys>k</keys><true/></dict>", "<date>2024-01-31T12:00:00Z</data>"}) {
        EXPECT_FALSE(parse(document(body)).ok()) << body;
    }
}

// Runs of white space longer than a word, holding each kind of blank, and bytes that only
// look like blanks once their top bit is dropped, which are text.
TEST(PlistReaderTest, OnlyBlankTabLineFeedAndReturnSeparateTags) {
    // Both runs mix blanks and are longer than eight bytes, so a reader that skips them a word at
    // a time must handle full words as well as the rest.
    EXPECT_EQ(parseValue("<array>\n\t\t\t\t\t\t\t\t \t\n<true/>\r\n        <false/>"
                         "    \t\t\t\t\t\t\t\t\t</array>"),
              Value(ValueArray{true, false}));
    // Without its top bit 0x89 becomes a tab, 0x8A a line feed, 0x8D a carriage return and 0xA0 a
    // space. Vertical tab 0x0B and form feed 0x0C count as space for isspace in the C locale but
    // not in XML, and 0x01 is merely lower than a space.
    for (const char* blankLike : {"\x0B", "\x0C", "\x01", "\x89", "\x8A", "\xA0", "\x8D"}) {
        const std::string body =
            std::string("<array>\n\t\t\t\t\t\t") + blankLike + "\t\t\t\t<true/></array>";
        EXPECT_FALSE(parse(document(body)).ok()) << body;
    }
}

TEST(PlistReaderTest, TextIsCheckedPastItsFirstEightBytes) {
    // Fifteen letters come first, so the two bytes of the accented letter sit at offsets 15 and 16
    // of the text. A check in steps of eight bytes would find the character split between two
    // steps.
    EXPECT_EQ(parseValue("<string>abcdefghijklmno\xC3\xA9</string>"),
              Value("abcdefghijklmno\xC3\xA9"));
    // The reference starts at offset 10, so finding it needs a search that goes on after the first
    // eight bytes.
    EXPECT_EQ(parseValue("<string>abcdefghij&amp;klmnopq</string>"), Value("abcdefghij&klmnopq"));
    // The bad bytes sit at offset 11 or 15, where a check of the first word alone would miss them,
    // and keys must be checked as strictly as strings.
    for (const char* body :
         {"<string>abcdefghijk\x01</string>", "<dict><key>abcdefghijk\x1F</key><true/></dict>",
          "<string>abcdefghijklmno\xFF</string>"}) {
        EXPECT_FALSE(parse(document(body)).ok()) << body;
    }
}

TEST(PlistReaderTest, ReadsIntegersAsPlistlibDoes) {
    // A leading zero does not mean octal, so 007 is 7, and blanks around the digits are dropped.
    // The smallest value has a magnitude one larger than the largest, so reading it as a positive
    // int64_t and then negating would overflow. Values one step outside either end are in the
    // table of bad input.
    const struct {
        const char* text;
        int64_t value;
    } cases[] = {
        {"0", 0},
        {"-1", -1},
        {"+7", 7},
        {"007", 7},
        {" 42\n", 42},
        {"0x1F", 31},
        {"0XfF", 255},
        {"0x7FFFFFFFFFFFFFFF", std::numeric_limits<int64_t>::max()},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseValue(std::string("<integer>") + c.text + "</integer>"), Value(c.value))
            << c.text;
    }
}

TEST(PlistReaderTest, ReadsRealsAsPlistlibDoes) {
    // 9007199254740993 is 2 to the power 53 plus 1, which lies halfway between two doubles and
    // rounds to the even one, 9007199254740992. 1e22 is exact as a double but 1e23 is not and
    // needs correct rounding. Too large a number becomes infinity and too small a one zero,
    // neither being an error. A zero with a huge exponent is still zero, although that exponent
    // does not fit in 32 bits.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5},
        {"-0.25", -0.25},
        {"3", 3.0},
        {"0.1", 0.1},
        {"1e10", 1e10},
        {"6.02E23", 6.02e23},
        {"1e-7", 1e-7},
        {"+2.5e+3", 2500.0},
        {".5", 0.5},
        {"5.", 5.0},
        {" 1.25 ", 1.25},
        {"4.9e-324", 4.9e-324},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"9007199254740993", 9007199254740992.0},
        {"0.30000000000000004", 0.30000000000000004},
        {"1e22", 1e22},
        {"1e23", 1e23},
        {"123456789e-30", 123456789e-30},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0.0},
        {"0e999999999999", 0.0},
        {"inf", kInf},
        {"-Infinity", -kInf},
        {"+INF", kInf},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseValue(std::string("<real>") + c.text + "</real>"), Value(c.value)) << c.text;
    }
    // A NaN double compares unequal even to itself, so isnan decides here. Letter case and a sign
    // in front make no difference.
    EXPECT_TRUE(std::isnan(parseValue("<real>nan</real>").asDouble()));
    EXPECT_TRUE(std::isnan(parseValue("<real>-NaN</real>").asDouble()));
    // As doubles, -0.0 and 0.0 compare equal, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(parseValue("<real>-0.0</real>").asDouble()));
}

TEST(PlistReaderTest, DataIgnoresWhitespaceInBase64) {
    // The spaced-out row has 12 base64 characters and 6 blanks. Its full length of 18 is no
    // multiple of 4, so the length rule must count without the blanks. In the last row the slash
    // stands for 63 and the plus for 62, and those 24 bits regroup into FF, EF and FE.
    const struct {
        const char* text;
        ValueData bytes;
    } cases[] = {
        {"", {}},
        {"AA==", {0}},
        {"AAE=", {0, 1}},
        {"AAEC", {0, 1, 2}},
        {"\n\tR2xp bW1l\n\tcg==\n", {'G', 'l', 'i', 'm', 'm', 'e', 'r'}},
        {"/+/+", {0xFF, 0xEF, 0xFE}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseValue(std::string("<data>") + c.text + "</data>"), Value(c.bytes)) << c.text;
    }
}

TEST(PlistReaderTest, BadInputGivesAnErrorNamingFileLineAndProblem) {
    // The input is a std::string so that it can hold a NUL byte. Those rows pass an explicit
    // length, because a string built from a bare literal ends at the first NUL. Some refused forms
    // are subtle: C0 AF is an overlong encoding of a slash, D800 is a surrogate and no character,
    // and XML accepts only a small x in a hexadecimal reference.
    const struct {
        std::string input;
        const char* error;
    } cases[] = {
        {"", "Level.plist:1: expected a <plist> element, found none"},
        {"<?xml version=\"1.0\"?>\n<dict/>",
         "Level.plist:2: expected <plist> as the root element, found <dict>"},
        {"junk\n<plist><true/></plist>",
         "Level.plist:1: unexpected text 'junk' outside the <plist> element"},
        {"<plist><true/></plist>\n\nmore",
         "Level.plist:3: unexpected text 'more' outside the <plist> element"},
        {"<plist><true/></plist>\n<plist/>",
         "Level.plist:2: unexpected element <plist> after the <plist> element"},
        {" <?xml version=\"1.0\"?><plist/>", "Level.plist:1: the XML declaration must come first"},
        {"<plist>\n</plist>", "Level.plist:1: expected a value inside <plist>, found nothing"},
        {"<plist>\n<true/>\n<false/>\n</plist>",
         "Level.plist:3: expected </plist> after the root value, found <false>"},
        {"<plist>\ntext\n</plist>", "Level.plist:2: unexpected text 'text' inside <plist>"},
        {"<plist>\n<dict>\n<string>x</string>\n</dict>\n</plist>",
         "Level.plist:3: expected <key> inside <dict>, found <string>"},
        {"<plist>\n<dict>\n<key>a</key>\n</dict>\n</plist>",
         "Level.plist:3: expected a value for key 'a', found </dict>"},
        {"<plist>\n<dict>\n<key>a</key>\n<key>b</key>\n</dict>\n</plist>",
         "Level.plist:4: expected a value for key 'a', found <key>"},
        {"<plist><dict>\n<key>a</key><foo/></dict></plist>",
         "Level.plist:2: expected a value for key 'a', found <foo>"},
        {"<plist><array>\n\n<key>a</key></array></plist>",
         "Level.plist:3: expected a value inside <array>, found <key>"},
        {"<plist><array>\n<Integer>1</Integer></array></plist>",
         "Level.plist:2: expected a value inside <array>, found <Integer>"},
        {"<plist><dict>\nstray<key>a</key><true/></dict></plist>",
         "Level.plist:2: unexpected text 'stray' inside <dict>"},
        {"<plist><integer>12abc</integer></plist>",
         "Level.plist:1: expected an integer in <integer>, found '12abc'"},
        {"<plist><integer/></plist>", "Level.plist:1: expected an integer in <integer>, found ''"},
        {"<plist><integer>1.5</integer></plist>", "expected an integer in <integer>, found '1.5'"},
        {"<plist><integer>-0x10</integer></plist>",
         "expected an integer in <integer>, found '-0x10'"},
        {"<plist><integer>0x</integer></plist>", "expected an integer in <integer>, found '0x'"},
        {"<plist><integer>1_000</integer></plist>",
         "expected an integer in <integer>, found '1_000'"},
        {"<plist>\n<integer>9223372036854775808</integer></plist>",
         "Level.plist:2: integer '9223372036854775808' is outside the 64-bit range"},
        {"<plist><integer>-9223372036854775809</integer></plist>",
         "integer '-9223372036854775809' is outside the 64-bit range"},
        {"<plist><integer>0x8000000000000000</integer></plist>",
         "integer '0x8000000000000000' is outside the 64-bit range"},
        {"<plist><integer>99999999999999999999999999</integer></plist>",
         "is outside the 64-bit range"},
        {"<plist>\n<real>1,5</real></plist>",
         "Level.plist:2: expected a real number in <real>, found '1,5'"},
        {"<plist><real></real></plist>", "expected a real number in <real>, found ''"},
        {"<plist><real>1.2.3</real></plist>", "found '1.2.3'"},
        {"<plist><real>1e</real></plist>", "found '1e'"},
        {"<plist><real>e5</real></plist>", "found 'e5'"},
        {"<plist><real>.</real></plist>", "found '.'"},
        {"<plist><real>0x1p3</real></plist>", "found '0x1p3'"},
        {"<plist><real>nan(1)</real></plist>", "found 'nan(1)'"},
        {"<plist><real>infinit</real></plist>", "found 'infinit'"},
        {"<plist>\n<date>2024-02-30T00:00:00Z</date></plist>",
         "Level.plist:2: expected a date like 2024-01-31T12:00:00Z in <date>, found "
         "'2024-02-30T00:00:00Z'"},
        {"<plist><date>yesterday</date></plist>", "in <date>, found 'yesterday'"},
        {"<plist><data>abc</data></plist>",
         "Level.plist:1: bad base64 in <data>: its length is not a multiple of 4"},
        {"<plist><data>ab!d</data></plist>", "bad base64 in <data>: character '!'"},
        {"<plist><data>a=bc</data></plist>", "bad base64 in <data>: '=' before the end"},
        {"<plist><data>====</data></plist>", "bad base64 in <data>: '=' before the end"},
        {"<plist><true>yes</true></plist>", "expected <true/> to be empty, found 'yes'"},
        {"<plist><false><b/></false></plist>", "unexpected element <b> inside <false>"},
        {"<plist>\n<string>a<b>c</b></string></plist>",
         "Level.plist:2: unexpected element <b> inside <string>"},
        {"<plist><string>&nbsp;</string></plist>",
         "unknown or malformed reference '&nbsp;' in <string>"},
        {"<plist><string>fish & chips</string></plist>",
         "unknown or malformed reference '& chips' in <string>"},
        {"<plist><string>&#1;</string></plist>",
         "unknown or malformed reference '&#1;' in <string>"},
        {"<plist><string>&#xD800;</string></plist>", "unknown or malformed reference '&#xD800;'"},
        {"<plist><string>&#X41;</string></plist>", "unknown or malformed reference '&#X41;'"},
        {"<plist><key>k</key></plist>", "expected a value inside <plist>, found <key>"},
        {"<plist><string>\x01</string></plist>",
         "character U+0001, which XML does not allow in <string>"},
        {"<plist><dict><key>\xFF</key><true/></dict></plist>",
         "invalid UTF-8 (byte 0xFF at offset 0) in <key>"},
        {"<plist><string>\xC0\xAF</string></plist>", "invalid UTF-8"},
        {"<plist>\n<dict>\n</plist>", "Level.plist:3: malformed XML (Start-end tags mismatch)"},
        {"<plist><array>", "malformed XML"},
        {"<plist><array></plist></array>", "malformed XML"},
        {std::string("<plist>\n<string>a\0b</string></plist>", 35),
         "Level.plist:2: NUL byte, which XML does not allow"},
        {std::string("<?xml version=\"1.0\0\"?>\n<plist><true/></plist>", 45),
         "Level.plist:1: NUL byte, which XML does not allow"},
        {std::string("<plist>\n<array>\n\0<true/></array></plist>", 40),
         "Level.plist:3: NUL byte, which XML does not allow"},
        {"<plist><true/></plist>\n<!DOCTYPE plist>",
         "Level.plist:2: unexpected <!DOCTYPE> after the <plist> element"},
    };
    for (const auto& c : cases) {
        const PlistResult result = parse(c.input);
        EXPECT_FALSE(result.ok()) << c.input;
        // Searches for the text instead of comparing it whole, so a row may give only the part
        // that matters to it.
        EXPECT_NE(result.error.find(c.error), std::string::npos)
            << "input: " << c.input << "\nexpected: " << c.error << "\nactual: " << result.error;
        // A failed parse must give a null value and never a half-built tree.
        EXPECT_TRUE(result.value.isNull()) << c.input;
    }
}

TEST(PlistReaderTest, ErrorLinesCountCrLfLineEnds) {
    const PlistResult result = parse("<plist>\r\n<dict>\r\n\r\n<true/>\r\n</dict>\r\n</plist>");
    EXPECT_EQ(result.error, "Level.plist:4: expected <key> inside <dict>, found <true>");
}

std::string nestedArrays(size_t depth, const std::string& innermost = "") {
    std::string text = "<plist>";
    for (size_t i = 0; i < depth; ++i) {
        text += "<array>";
    }
    text += innermost;
    for (size_t i = 0; i < depth; ++i) {
        text += "</array>";
    }
    return text + "</plist>";
}

TEST(PlistReaderTest, NestingIsLimitedToMaxDepth) {
    // Exactly kMaxDepth arrays must still be read; the integer inside the last one is no container
    // and adds no level.
    const PlistResult deepest = parse(nestedArrays(PlistReader::kMaxDepth, "<integer>1</integer>"));
    ASSERT_TRUE(deepest.ok()) << deepest.error;
    const Value* value = &deepest.value;
    // Starts at 1 because value already points at the outermost array, so kMaxDepth - 1 steps down
    // reach the innermost one. The pointer looks into deepest, which must stay alive and unchanged
    // meanwhile.
    for (size_t depth = 1; depth < PlistReader::kMaxDepth; ++depth) {
        ASSERT_EQ(value->asArray().size(), 1u);
        value = &value->asArray()[0];
    }
    EXPECT_EQ(value->asArray(), ValueArray{1});

    // One array more is refused even though the innermost is empty, so the limit counts containers
    // and not the values in them.
    const PlistResult tooDeep = parse(nestedArrays(PlistReader::kMaxDepth + 1));
    EXPECT_EQ(tooDeep.error, "Level.plist:1: nesting deeper than 512 levels of <dict> and <array>");

    std::string dicts = "<plist>\n";
    // The loop includes kMaxDepth itself and so opens one dictionary too many, showing that
    // dictionaries count towards the same limit as arrays.
    for (size_t i = 0; i <= PlistReader::kMaxDepth; ++i) {
        dicts += "<dict><key>k</key>";
    }
    dicts += "<true/>";
    for (size_t i = 0; i <= PlistReader::kMaxDepth; ++i) {
        dicts += "</dict>";
    }
    dicts += "</plist>";
    EXPECT_NE(parse(dicts).error.find("nesting deeper than 512 levels"), std::string::npos);

    // Far deeper input must fail just as cleanly.
    EXPECT_NE(parse(nestedArrays(200000)).error.find("nesting deeper"), std::string::npos);
}

TEST(PlistReaderTest, InputLargerThanTheLimitIsRefused) {
    // The string content alone fills the limit, so the tags and header around it push the document
    // over. The message gives the size of the whole document, not of the content.
    std::string big = document("<string>" + std::string(PlistReader::kMaxBytes, 'x') + "</string>");
    const PlistResult result = parse(big);
    EXPECT_EQ(result.error, "Level.plist: too large (" + std::to_string(big.size()) +
                                " bytes, the limit is 67108864)");

    // A file is refused by its size, before it is read.
    test::TempFolder folder;
    const std::string path = folder / "big.plist";
    // The temporary stream is closed at the end of this statement, so its text is on disk before
    // the file is resized.
    std::ofstream(path) << "<plist/>";
    // Growing the file fills it with zero bytes up to one byte over the limit, without a buffer of
    // that size in the test.
    std::filesystem::resize_file(path, PlistReader::kMaxBytes + 1);
    EXPECT_EQ(PlistReader::readFile(path, "big.plist").error,
              "big.plist: too large (67108865 bytes, the limit is 67108864)");
}

TEST(PlistReaderTest, ReadFileNamesTheSourceInErrors) {
    test::TempFolder folder;
    const std::string path =
        folder.write("broken.plist", "<plist>\n<dict>\n<true/></dict></plist>");
    // The second argument replaces the path in messages; without it, as in the next check, the
    // path itself is used. The line number is the same either way.
    EXPECT_EQ(PlistReader::readFile(path, "levels/broken.plist").error,
              "levels/broken.plist:3: expected <key> inside <dict>, found <true>");
    EXPECT_EQ(PlistReader::readFile(path).error,
              path + ":3: expected <key> inside <dict>, found <true>");
    EXPECT_EQ(PlistReader::readFile(folder / "missing.plist", "missing.plist").error,
              "missing.plist: cannot open (No such file or directory)");
    // A folder needs its own check, since on Linux one can be opened for reading and fails only
    // when it is read.
    EXPECT_EQ(PlistReader::readFile(folder.path(), "folder").error,
              "folder: it is a folder, not a regular file");

    const std::string good = folder.write("good.plist", document("<integer>5</integer>"));
    EXPECT_EQ(PlistReader::readFile(good).value, Value(5));
}

}  // namespace
}  // namespace engine
