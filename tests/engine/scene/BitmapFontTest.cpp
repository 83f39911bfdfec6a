/*
 * Tests the text form of BMFont files from parsing to caching. The parser tests feed strings
 * through ParsedFont, which keeps either a font or the reason it was refused, and then query
 * glyphs, kerning and line layout. The cache tests need the stage fixture, because they load real
 * files through the search paths and read the harness's log events. BitmapFontCache is one shared
 * instance, so a test that counts its fonts has to empty it first.
 */
#include "engine/scene/BitmapFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/scene/BitmapFontCache.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

// Owns the one reference parse() hands out.
struct ParsedFont {
    // Parsing happens in the body and not in the initialiser list, because parse() writes to
    // problem, which is declared after font and would not be constructed yet.
    explicit ParsedFont(std::string_view text, const std::string& file = "fonts/Small.fnt") {
        font.reset(BitmapFont::parse(text, file, &problem));
    }
    // Fonts are reference counted, so the owner gives its reference back with release() instead of
    // deleting. unique_ptr skips the deleter for null, so a refused font needs no special case.
    struct Release {
        void operator()(BitmapFont* f) const { f->release(); }
    };
    std::unique_ptr<BitmapFont, Release> font;
    std::string problem;
};

// The sample mixes what the reader must cope with: CRLF line ends, runs of blanks between keys, a
// quoted file name with a space, negative offsets and glyphs on two pages. Several tests take
// their expected numbers from it, so a change here has to be carried into them.
const char* const kSmallFont =
    "info face=\"Small Sans\" size=16 bold=0 padding=0,0,0,0 spacing=1,1\r\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=2 packed=0\r\n"
    "page id=0 file=\"small_0.png\"\r\n"
    "page id=1 file=\"small 1.png\"\r\n"
    "chars count=3\r\n"
    "char id=65   x=1  y=2  width=10 height=12 xoffset=-1 yoffset=4  xadvance=12 page=0 chnl=15\r\n"
    "char id=66   x=20 y=3  width=9  height=11 xoffset=0  yoffset=5  xadvance=11 page=1 chnl=15\r\n"
    "char id=233  x=40 y=0  width=8  height=14 xoffset=0  yoffset=2  xadvance=9  page=1 chnl=15\r\n"
    "kernings count=1\r\n"
    "kerning first=65  second=66  amount=-2\r\n";

TEST(BitmapFontTest, ReadsEveryKindOfLine) {
    ParsedFont parsed(kSmallFont);
    ASSERT_TRUE(parsed.font) << parsed.problem;
    const BitmapFont& font = *parsed.font;
    EXPECT_EQ(font.face(), "Small Sans") << "quoted values keep their spaces";
    EXPECT_EQ(font.size(), 16);
    EXPECT_EQ(font.lineHeight(), 20);
    EXPECT_EQ(font.base(), 16);
    EXPECT_EQ(font.pageFiles(),
              (std::vector<std::string>{"fonts/small_0.png", "fonts/small 1.png"}))
        << "pages are named relative to the font's folder";
    EXPECT_EQ(font.glyphCount(), 3u);

    const BitmapFont::Glyph* a = font.glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ((std::vector<int>{a->x, a->y, a->width, a->height, a->xOffset, a->yOffset,
                                a->xAdvance, a->page}),
              (std::vector<int>{1, 2, 10, 12, -1, 4, 12, 0}));
    // U+00E9 is 233, the id of the third char line, so glyphs are looked up by code point and not
    // by byte.
    const BitmapFont::Glyph* eAcute = font.glyph(U'\u00e9');
    ASSERT_NE(eAcute, nullptr);
    EXPECT_EQ(eAcute->page, 1);
    EXPECT_EQ(font.glyph('Z'), nullptr);

    EXPECT_EQ(font.kerning('A', 'B'), -2);
    EXPECT_EQ(font.kerning('B', 'A'), 0) << "kerning pairs are ordered";
}

TEST(BitmapFontTest, PagesOfAFontAtTheTopLevelHaveNoFolder) {
    ParsedFont parsed(kSmallFont, "Small.fnt");
    ASSERT_TRUE(parsed.font) << parsed.problem;
    EXPECT_EQ(parsed.font->pageFiles().front(), "small_0.png");
}

TEST(BitmapFontTest, LaysALineOutWithAdvancesAndKerningSkippingUnknownCharacters) {
    ParsedFont parsed(kSmallFont);
    ASSERT_TRUE(parsed.font) << parsed.problem;
    struct Case {
        const char* text;
        int width;
        std::vector<int> pens;
    };
    // For "AB" the pen starts at 0, A advances it by 12 and the pair's kerning takes 2 back, so B
    // stands at 10 and the line ends at 10 + 11 = 21. The malformed case is split into two
    // literals because a hex escape takes all the hex digits after it, and "A" is one.
    const Case cases[] = {
        {"", 0, {}},
        {"A", 12, {0}},
        {"AB", 12 - 2 + 11, {0, 10}},
        {"BA", 11 + 12, {0, 11}},
        {"A?B", 12 - 2 + 11, {0, 10}},   // '?' is not in the font: skipped, kerning still applies
        {"A\xC3\xA9", 12 + 9, {0, 12}},  // UTF-8 é
        {"\xFF"
         "A",
         12,
         {0}},  // a malformed byte is skipped
    };
    for (const Case& c : cases) {
        std::vector<int> pens;
        const int width = parsed.font->layLine(
            c.text, [&](const BitmapFont::Glyph&, int pen) { pens.push_back(pen); });
        EXPECT_EQ(width, c.width) << '"' << c.text << '"';
        EXPECT_EQ(pens, c.pens) << '"' << c.text << '"';
        // The visitor is optional, and measuring without one must give the same width as laying
        // out with one.
        EXPECT_EQ(parsed.font->layLine(c.text), c.width) << "without a visitor";
    }
}

TEST(BitmapFontTest, RefusesBrokenFontsWithAReason) {
    const std::string common = "common lineHeight=20 base=16 pages=1\n";
    struct Case {
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {"BMF\x03\x01\x02", "binary BMFont"},
        {"<?xml version=\"1.0\"?>\n<font>", "XML BMFont"},
        {"\x89PNG\r\n\x1a\n", "line 1: not a BMFont text file"},
        {"", "no common line"},
        {"info face=\"Open size=12\n" + common,
         "line 1: the value of \"face\" has no closing quote"},
        {common + "page id=0 file=\"a.png\"\nchar id=65 x=1 y=two\n",
         "line 3: char y=\"two\" is not a whole number"},
        {"common lineHeight=0 base=0\n", "line 1: common has no positive lineHeight"},
        {common + "page id=0\n", "line 2: page 0 names no file"},
        {common + "page id=300 file=\"a.png\"\n", "line 2: page has no id from 0 to 255"},
        {common + "page id=0 file=\"a.png\"\nchar x=1\n", "line 3: char has no id"},
        {common + "page id=0 file=\"a.png\"\nchar id=66 page=1 width=2 height=2\n",
         "char 66 is on page 1, which no page line names"},
        {common + "page id=0 file=\"a.png\"\nchar id=66 width=-2 height=2\n",
         "line 3: char 66 has a negative size"},
        {common + "kerning first=65 amount=2\n", "line 2: kerning lacks its first or second char"},
    };
    for (const Case& c : cases) {
        ParsedFont parsed(c.text);
        EXPECT_FALSE(parsed.font) << c.text;
        // A search instead of a comparison lets the full message say more than the part listed in
        // the case.
        EXPECT_NE(parsed.problem.find(c.problem), std::string::npos)
            << "for " << testing::PrintToString(c.text) << " got: " << parsed.problem;
    }
}

TEST(BitmapFontTest, IgnoresUnknownTagsAndKeysAfterTheFirstLine) {
    ParsedFont parsed(
        "info face=x\ncommon lineHeight=10 base=8 future=1\nwhatever a=b\n"
        "page id=0 file=p.png\nchar id=65 xadvance=5 letter=\"A\"\n");
    ASSERT_TRUE(parsed.font) << parsed.problem;
    // Two advances of 5 and no kerning lines give 10.
    EXPECT_EQ(parsed.font->layLine("AA"), 10);
    EXPECT_EQ(parsed.font->pageFiles().front(), "fonts/p.png") << "unquoted values";
}

using BitmapFontCacheTest = testsupport::StageFixture;

TEST_F(BitmapFontCacheTest, ReadsTheGamesFontOnce) {
    BitmapFontCache& cache = BitmapFontCache::instance();
    // Fonts left by earlier tests would upset the size checks below.
    cache.removeAll();
    BitmapFont* futura = cache.fontForFile("Futura.txt");
    ASSERT_NE(futura, nullptr);
    EXPECT_EQ(futura->face(), "Futura");
    EXPECT_EQ(futura->lineHeight(), 45);
    EXPECT_EQ(futura->pageFiles(), std::vector<std::string>{"Futura.png"});
    EXPECT_NE(futura->glyph('0'), nullptr);
    EXPECT_NE(futura->glyph('\t'), nullptr);
    EXPECT_EQ(cache.fontForFile("Futura.txt"), futura)
        << "the second request is served from memory";
    EXPECT_EQ(cache.size(), 1u);
    // The test took no reference of its own, so futura must not be used after this call.
    cache.removeUnusedFonts();
    EXPECT_EQ(cache.size(), 0u) << "no label holds it";
}

TEST_F(BitmapFontCacheTest, AFontThatCannotBeReadGivesOneLogLineNamingIt) {
    // Futura.png has to be found for its case to fail on the content and not on a missing file.
    FileUtils::instance().setSearchPaths({std::string(GLIMMER_SOURCE_DIR) + "/Resources"});
    struct Case {
        const char* file;
        const char* line;
    };
    const Case cases[] = {
        {"NoSuchFont.fnt", "Cannot load bitmap font \"NoSuchFont.fnt\": file not found"},
        {"Futura.png", "Cannot load bitmap font \"Futura.png\": line 1: not a BMFont text file"},
    };
    for (const Case& c : cases) {
        // Clearing before each case makes the count of one line belong to that case alone.
        harness->events().clear();
        EXPECT_EQ(BitmapFontCache::instance().fontForFile(c.file), nullptr);
        const auto lines = harness->events().eventsOfKind("log");
        ASSERT_EQ(lines.size(), 1u) << c.file;
        // rfind() with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(lines[0].text("text").rfind(c.line, 0), 0u) << lines[0].text("text");
    }
}

}  // namespace
}  // namespace engine
