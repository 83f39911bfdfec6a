/*
 * Checks what XmlOutline::read makes of a text: the tree of elements, the offsets of each element,
 * and the problem it reports when it refuses. Accepted and refused texts are tables run through
 * two parameterized suites, one comparing the whole tree as a short string, the other looking for
 * a phrase in the reported problem. A separate test cuts the source text by the offsets in the
 * outline, so those offsets only make sense beside the text that was read.
 */
#include "engine/io/XmlOutline.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace engine {
namespace {

// The element names of an outline, children in brackets: "plist(dict(key string))".
std::string shape(const XmlOutline::Element& element) {
    std::string out(element.name);
    // A leaf is written without brackets, so an element that wrongly gained or lost its children
    // changes the string.
    if (!element.children.empty()) {
        out += '(';
        for (size_t i = 0; i < element.children.size(); ++i) {
            if (i)
                out += ' ';
            // The recursion goes as deep as the outline does, which read limits by refusing texts
            // nested too deeply.
            out += shape(element.children[i]);
        }
        out += ')';
    }
    return out;
}

struct OutlineCase {
    const char* name;
    std::string text;
    const char* shape;
};

// GoogleTest finds this through the namespace of its argument, so it has to stay in the same
// namespace as the type; otherwise failures would print the case in GoogleTest's default form.
void PrintTo(const OutlineCase& c, std::ostream* out) {
    *out << c.name;
}

class XmlOutlineTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(XmlOutlineTest, FindsEveryElementAndOnlyElements) {
    std::string problem;
    const auto outline = XmlOutline::read(GetParam().text, &problem);
    ASSERT_TRUE(outline) << problem;
    EXPECT_EQ(shape(*outline), GetParam().shape);
}

// Each text hides characters that a plain search for angle brackets would misread. In the
// attribute case both "1>0" and '/>' are quoted, so the tag neither ends early nor counts as
// empty, and <true/> is still found inside plist.
INSTANTIATE_TEST_SUITE_P(
    Texts, XmlOutlineTest,
    ::testing::Values(
        OutlineCase{"CommentsAndProcessingInstructions",
                    "<?xml version=\"1.0\"?>\n<!-- a <dict> in a comment -->\n<plist><dict><key>a"
                    "</key><?pi <x>?><string>b</string></dict></plist>\n<!-- after -->\n",
                    "plist(dict(key string))"},
        OutlineCase{"ACdataSectionHoldingMarkup", "<string><![CDATA[<dict> & </string>]]></string>",
                    "string"},
        OutlineCase{"ADocumentTypeWithAnInternalSubset",
                    "<!DOCTYPE plist [<!ENTITY x \"y>\">]>\n<plist/>", "plist"},
        OutlineCase{"AQuotedGreaterThanInAnAttribute",
                    "<plist version=\"1>0\" a='/>'><true/></plist>", "plist(true)"},
        OutlineCase{"EmptyElementsAndBlanksInTags", "<dict ><dict/><array />\n</dict\n>",
                    "dict(dict array)"}),
    testsupport::CaseName());

// Offsets are half open, so end minus begin is the length. Here <key> begins at 9, after seven
// characters of <plist>, a newline and a tab; its content runs from 14 to 19 and the element ends
// at 25. The white space makes no child.
TEST(XmlOutlineSpanTest, AnElementRunsFromItsStartTagToTheEndOfItsEndTag) {
    const std::string text = "<plist>\n\t<key>F-Cup</key><empty/></plist>";
    const auto outline = XmlOutline::read(text);
    ASSERT_TRUE(outline);
    ASSERT_EQ(outline->children.size(), 2u);
    const XmlOutline::Element& key = outline->children[0];
    EXPECT_EQ(text.substr(key.begin, key.end - key.begin), "<key>F-Cup</key>");
    EXPECT_EQ(text.substr(key.contentBegin, key.contentEnd - key.contentBegin), "F-Cup");
    const XmlOutline::Element& empty = outline->children[1];
    EXPECT_EQ(text.substr(empty.begin, empty.end - empty.begin), "<empty/>");
    EXPECT_EQ(empty.contentBegin, empty.contentEnd) << "an empty element has no content";
}

// The tags balance, as in <a><a></a></a> for a depth of 2, so depth is the only ground for
// refusing the text.
std::string deeplyNested(size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i)
        text += "<a>";
    for (size_t i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

struct RefusedCase {
    const char* name;
    std::string text;
    const char* problem;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class XmlOutlineRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(XmlOutlineRefusedTest, IsRefusedWithItsProblem) {
    std::string problem;
    EXPECT_FALSE(XmlOutline::read(GetParam().text, &problem));
    // Only a part of the message has to match, so read may add details around the expected phrase.
    EXPECT_NE(problem.find(GetParam().problem), std::string::npos)
        << "expected \"" << GetParam().problem << "\" in: " << problem;
}

// In the unfinished comment the end tag lies inside the comment and closes nothing, so the
// complaint is about the markup, not about <plist>.
INSTANTIATE_TEST_SUITE_P(
    Texts, XmlOutlineRefusedTest,
    ::testing::Values(
        RefusedCase{"AnEndTagOfAnotherElement", "<plist><dict></plist>",
                    "an end tag </plist> where <dict> is open"},
        RefusedCase{"AnEndTagWithNothingOpen", "</dict>",
                    "an end tag </dict> with no element open"},
        RefusedCase{"ASecondRoot", "<a/><b/>", "a second root element"},
        RefusedCase{"AnUnfinishedTag", "<plist", "markup that is never closed"},
        RefusedCase{"AnUnfinishedComment", "<plist><!-- </plist>", "markup that is never closed"},
        RefusedCase{"AnElementNeverClosed", "<plist><dict/>", "<plist> is never closed"},
        RefusedCase{"NoElement", "just text", "no root element"},
        RefusedCase{"TooDeep", deeplyNested(XmlOutline::kMaxDepth + 1), "nesting deeper"}),
    testsupport::CaseName());

}  // namespace
}  // namespace engine
