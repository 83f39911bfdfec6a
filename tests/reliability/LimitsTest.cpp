// The published limits, each refused with a clear error: bitmap font metrics, resource file
// size, picture formats and size; and the resource root, which no link may lead out of.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/BitmapFont.h"
#include "engine/Stage.h"
#include "engine/View.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/StageFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::BitmapFont;

const std::string kFontStart =
    "info face=\"T\" size=20\ncommon lineHeight=24 base=18 pages=1\n"
    "page id=0 file=\"t.png\"\n";
// The cases look for these values as text, such as "xoffset=0", so changing one here means
// changing the cases and the long-line test too.
const std::string kGlyph =
    "char id=65 x=0 y=0 width=10 height=12 xoffset=0 yoffset=2 xadvance=11 page=0\n";

struct FontCase {
    const char* name;
    std::string from, to;  // the change to a good font
    std::string problem;   // what the refusal says
};

// GoogleTest finds this by argument lookup and prints the case by its name instead of as raw
// bytes.
void PrintTo(const FontCase& c, std::ostream* out) {
    *out << c.name;
}

class FontMetricLimitTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontMetricLimitTest, AMetricBeyondTheLimitIsRefusedByName) {
    std::string text = kFontStart + kGlyph + "kerning first=65 second=65 amount=-1\n";
    const FontCase& c = GetParam();
    // A case whose `from` text is not in the font would otherwise parse the good font unchanged,
    // so the test stops here.
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    std::string problem;
    BitmapFont* font = BitmapFont::parse(text, "fonts/t.fnt", &problem);
    EXPECT_EQ(font, nullptr);
    // Reached with a font only when the expectation above has failed; the reference is then given
    // back so the failure leaks nothing.
    if (font)
        font->release();
    EXPECT_EQ(problem, c.problem);
}

// 8193 is the first value past the limit, and the negative cases show that the size of the number
// counts, not its sign. The kerning case uses the lowest int, whose positive counterpart does not
// fit an int. The "x=0 " case carries its trailing space into the replacement, which keeps the
// next key apart. The last value does not fit an int at all, so it is refused as a number, with a
// message that names no glyph id.
INSTANTIATE_TEST_SUITE_P(
    Metrics, FontMetricLimitTest,
    ::testing::Values(FontCase{"Advance", "xadvance=11", "xadvance=8193",
                               "line 4: char 65 xadvance=8193 is beyond 8192 pixels"},
                      FontCase{"NegativeOffset", "xoffset=0", "xoffset=-8193",
                               "line 4: char 65 xoffset=-8193 is beyond 8192 pixels"},
                      FontCase{"Place", "x=0 ", "x=2147483647 ",
                               "line 4: char 65 x=2147483647 is beyond 8192 pixels"},
                      FontCase{"Height", "height=12", "height=9000",
                               "line 4: char 65 height=9000 is beyond 8192 pixels"},
                      FontCase{"Kerning", "amount=-1", "amount=-2147483648",
                               "line 5: kerning amount=-2147483648 is beyond 8192 pixels"},
                      FontCase{"LineHeight", "lineHeight=24", "lineHeight=100000",
                               "line 2: common lineHeight=100000 is beyond 8192 pixels"},
                      FontCase{"Base", "base=18", "base=-9000",
                               "line 2: common base=-9000 is beyond 8192 pixels"},
                      FontCase{"BeyondInt", "xadvance=11", "xadvance=99999999999",
                               "line 4: char xadvance=\"99999999999\" is not a whole number"}),
    testsupport::CaseName());

TEST(FontLongLineTest, TheLimitItselfIsAcceptedAndALongLineStaysWithinTheIntRange) {
    std::string text = kFontStart + kGlyph;
    // 11 and, below, 9 are the lengths of the replaced texts "xadvance=11" and "xoffset=0"; both
    // values land exactly on the limit.
    text.replace(text.find("xadvance=11"), 11, "xadvance=8192");
    text.replace(text.find("xoffset=0"), 9, "xoffset=8192");
    std::string problem;
    BitmapFont* font = BitmapFont::parse(text, "fonts/t.fnt", &problem);
    ASSERT_NE(font, nullptr) << problem;
    // 300,000 advances of 8192 pixels would pass INT_MAX; the pen stops at half of it, so the
    // pen plus an offset is still an int.
    const std::string line(300000, 'A');
    int lastPen = 0;
    // Each call overwrites `lastPen`, so it ends with the last glyph handed over. 131,072 advances
    // of 8192 make 1,073,741,824, one more than INT_MAX / 2, so the pen is held at 1,073,741,823
    // well before the 300,000th glyph, and adding the offset gives 1,073,750,015.
    const int width = font->layLine(
        line, [&](const BitmapFont::Glyph& g, int pen) { lastPen = pen + g.xOffset; });
    EXPECT_EQ(width, INT_MAX / 2);
    EXPECT_EQ(lastPen, INT_MAX / 2 + 8192);
    font->release();
}

class ResourceLimitTest : public testsupport::StageFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, so nothing it sets up can replace the search path chosen
        // below.
        StageFixture::SetUp();
        ASSERT_FALSE(folder.path().empty());
        root = folder / "resources";
        fs::create_directories(root);
        // The temporary root is the only search path, so short names such as "huge.fnt" are looked
        // up there and nowhere else.
        engine::FileUtils::instance().setSearchPaths({root});
    }
    engine::test::TempFolder folder;
    std::string root;
};

TEST_F(ResourceLimitTest, AResourceFileLargerThanTheLimitIsRefusedUnread) {
    const std::string path = folder.write("resources/huge.fnt", "");
    // Lengthening the empty file with truncate gives it its size without writing 64 MiB of data.
    // One byte over the limit is 67108864 + 1 = 67108865, the figure the message must show.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(engine::FileUtils::kMaxFileBytes) + 1),
              0);
    std::string error;
    EXPECT_FALSE(engine::FileUtils::instance().readText("huge.fnt", &error));
    EXPECT_EQ(error, "huge.fnt: too large (67108865 bytes, the limit is 67108864)");

    // Takes off the one extra byte, so the same file now sits exactly on the limit and must be
    // read in full.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(engine::FileUtils::kMaxFileBytes)), 0);
    const auto text = engine::FileUtils::instance().readText("huge.fnt", &error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(text->size(), engine::FileUtils::kMaxFileBytes) << "the limit itself is read";
}

TEST_F(ResourceLimitTest, OnlyPngAndJpegPicturesAreDecoded) {
    engine::RenderDevice& device = engine::Stage::instance()->view()->device();
    // Drawn at its declared size this short text would need 3.6 billion pixels, so it has to be
    // turned away by its format before any drawing.
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60000\" "
        "height=\"60000\"><rect width=\"60000\" height=\"60000\"/></svg>";
    // The length is passed because the text holds zero bytes; without it the string would end at
    // the first one, after seven characters.
    const std::string gif = std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 13);
    for (const std::string& picture : {svg, gif}) {
        std::string error;
        const std::vector<uint8_t> bytes(picture.begin(), picture.end());
        EXPECT_EQ(device.decodeTexture(bytes, &error), nullptr);
        EXPECT_EQ(error, "not a PNG or JPEG picture, or its header is damaged");
    }
    std::string error;
    // The counterpart of the refusals: a real PNG goes through the same device and must decode, so
    // a device that refused everything would fail here.
    const auto atlas = engine::test::readWholeFile(std::string(GLIMMER_FIXTURES_DIR) +
                                                   "/game/levels/a1/atlas.png");
    const auto texture =
        device.decodeTexture(std::vector<uint8_t>(atlas.begin(), atlas.end()), &error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->width(), 320);
    EXPECT_EQ(texture->height(), 32);
}

TEST_F(ResourceLimitTest, ALinkThatStaysInsideTheRootIsFollowed) {
    // Only the lookup of the path is tested, so one byte of content is enough for a picture.
    folder.write("resources/pictures/a.png", "x");
    fs::create_directory_symlink(root + "/pictures", root + "/alias");
    // The answer keeps the name of the link and is not rewritten to the folder it points to.
    EXPECT_EQ(engine::FileUtils::instance().fullPathForFilename("alias/a.png"),
              root + "/alias/a.png");
    // The target lies beside the root in the same temporary folder, so it exists and can be read;
    // its place is the one reason to refuse it.
    folder.write("outside/b.png", "x");
    fs::create_symlink(folder / "outside/b.png", root + "/b.png");
    EXPECT_EQ(engine::FileUtils::instance().fullPathForFilename("b.png"), "")
        << "a link to a file outside the root is refused";
}

}  // namespace
