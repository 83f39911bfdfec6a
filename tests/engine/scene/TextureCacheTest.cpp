// The texture cache's budget of decoded pictures: a picture past the pixels one picture may
// have, or past what all the pictures held may take together, is refused from its header before
// it is decoded, with a log line naming the file and the budget. And its art sets: the set that
// fits the window's pixel scale, at the design size, the 1x picture where that set fails.
#include "engine/scene/TextureCache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/render/PictureBudget.h"
#include "engine/scene/Texture.h"
#include "engine/Stage.h"
#include "engine/testing/Harness.h"
#include "engine/View.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/support/BlankPng.h"
#include "tests/support/CaseName.h"
#include "tests/support/StageFixture.h"

namespace {

using engine::PictureBudget;
using engine::TextureCache;

// A PNG of the declared size that holds no pixel data: decoding it can only fail, so a
// budget message for it shows the picture was refused before any decoding.
std::string headerOnlyPng(uint32_t width, uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t side : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>(side >> shift);
    }
    png += std::string("\x08\x06\0\0\0\0\0\0\0", 9);         // RGBA, a blank CRC
    png += std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);  // the end chunk
    return png;
}

// A stage whose search path is a folder of pictures made by the test.
class TextureBudgetTest : public testsupport::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        ASSERT_FALSE(folder.path().empty());
        engine::FileUtils::instance().setSearchPaths({folder.path()});
    }

    // A real picture of one colour.
    void picture(const std::string& name, uint32_t width, uint32_t height) {
        ASSERT_TRUE(testsupport::writeBlankPng(folder / name, width, height)) << name;
    }
    void headerOnly(const std::string& name, uint32_t width, uint32_t height) {
        std::ofstream(folder / name, std::ios::binary) << headerOnlyPng(width, height);
    }
    static std::string refusedWith(const std::string& name, const std::string& why) {
        return "Cannot load picture \"" + name + "\": " + why;
    }

    engine::test::TempFolder folder;
    engine::test::LogCapture log;
};

struct PictureCase {
    const char* name;
    uint32_t width, height;
    std::string problem;  // how the log line goes on after the file name
};

void PrintTo(const PictureCase& c, std::ostream* out) {
    *out << c.name;
}

class PicturePixelBudgetTest : public TextureBudgetTest,
                               public ::testing::WithParamInterface<PictureCase> {};

// With the engine's own budget. A picture within it reaches the decoder, which finds no pixels.
TEST_P(PicturePixelBudgetTest, APictureIsHeldToThePixelsOfOnePictureBeforeItIsDecoded) {
    const PictureCase& c = GetParam();
    headerOnly("p.png", c.width, c.height);
    TextureCache cache;
    EXPECT_EQ(cache.addImage("p.png"), nullptr);
    EXPECT_THAT(log.joined(), ::testing::StartsWith(refusedWith("p.png", c.problem)));
    EXPECT_EQ(cache.heldBytes(), 0);
}

const char* const kUndecodable = "not a readable picture (";

INSTANTIATE_TEST_SUITE_P(
    Budget, PicturePixelBudgetTest,
    ::testing::Values(
        PictureCase{"AtTheSideLimit", 8192, 8192,
                    "the picture is 8192 x 8192 pixels (256.0 MiB decoded), past the budget of "
                    "16777216 pixels (64.0 MiB) a picture\n"},
        PictureCase{"OneColumnOverTheBudget", 4097, 4096,
                    "the picture is 4097 x 4096 pixels (64.0 MiB decoded), past the budget of "
                    "16777216 pixels (64.0 MiB) a picture\n"},
        PictureCase{"OneRowOverTheBudgetAsAStrip", 8192, 2049,
                    "the picture is 8192 x 2049 pixels (64.0 MiB decoded), past the budget of "
                    "16777216 pixels (64.0 MiB) a picture\n"},
        PictureCase{"TheBudgetItself", 4096, 4096, kUndecodable},
        PictureCase{"TheBudgetAsAStrip", 8192, 2048, kUndecodable}),
    [](const auto& test) { return std::string(test.param.name); });

// A budget of three 32 x 32 pictures held at once and 32 x 32 pixels a picture.
const PictureBudget kSmallBudget(32 * 32, 3 * 32 * 32 * 4);

TEST_F(TextureBudgetTest, PicturesPastWhatAllHeldMayTakeAreRefusedUntilSomeAreLetGo) {
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        picture(name, 32, 32);
    TextureCache cache(kSmallBudget);
    engine::Texture* a = cache.addImage("a.png");
    ASSERT_NE(a, nullptr) << log.joined();
    a->retain();  // a sprite shows it
    ASSERT_NE(cache.addImage("b.png"), nullptr) << log.joined();
    ASSERT_NE(cache.addImage("c.png"), nullptr) << log.joined();
    EXPECT_EQ(cache.heldBytes(), 3 * 4096);
    EXPECT_EQ(cache.addImage("a.png"), a) << "a picture held already costs nothing more";
    EXPECT_EQ(log.joined(), "");

    EXPECT_EQ(cache.addImage("d.png"), nullptr);
    EXPECT_EQ(log.joined(), refusedWith("d.png",
                                        "the picture is 32 x 32 pixels (4.0 KiB decoded); with "
                                        "the 12.0 KiB of pictures held it would pass the budget "
                                        "of 12.0 KiB for all pictures held\n"));
    EXPECT_EQ(cache.heldBytes(), 3 * 4096);

    // b and c were only held by the cache: letting them go makes room, a stays.
    engine::AutoreleasePool::instance().drain();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.heldBytes(), 4096);
    EXPECT_NE(cache.addImage("d.png"), nullptr) << log.joined();
    EXPECT_EQ(cache.heldBytes(), 2 * 4096);
    a->release();
    cache.removeAll();
    EXPECT_EQ(cache.heldBytes(), 0);
}

TEST_F(TextureBudgetTest, APicturePastThePixelsOfOnePictureIsRefusedWhateverIsHeld) {
    picture("wide.png", 33, 32);
    picture("fits.png", 32, 32);
    TextureCache cache(kSmallBudget);
    EXPECT_EQ(cache.addImage("wide.png"), nullptr);
    EXPECT_EQ(log.joined(),
              refusedWith("wide.png",
                          "the picture is 33 x 32 pixels (4.1 KiB decoded), past the budget of "
                          "1024 pixels (4.0 KiB) a picture\n"));
    EXPECT_NE(cache.addImage("fits.png"), nullptr) << log.joined();
}

TEST_F(TextureBudgetTest, ThePlaceholderIsGivenWhenTheBudgetIsSpent) {
    picture("a.png", 32, 32);
    TextureCache cache(PictureBudget(32 * 32, 32 * 32 * 4));
    ASSERT_NE(cache.addImage("a.png"), nullptr) << log.joined();
    engine::Texture* placeholder = cache.placeholder();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->pixelsWide(), 64);
    EXPECT_EQ(cache.heldBytes(), 32 * 32 * 4 + 64 * 64 * 4) << "counted, though not refused";
}

// A 40 x 30 picture "a.png" as the sets of one folder have it, asked for in a window of one size.
struct ArtSetCase {
    const char* name;
    int windowWidth, windowHeight;
    const char* sharper;  // what "2x/a.png" holds: "picture" (80 x 60), "damaged" or "none"
    float scale;          // the loaded texture's pixels per design unit
    std::string log;
};

const ArtSetCase kArtSets[] = {
    {"design-size window takes the 1x set", 960, 640, "picture", 1, ""},
    {"window at 1.25x takes the 1x set", 1200, 800, "picture", 1, ""},
    {"window at 1.5x takes the 2x set", 1440, 960, "picture", 2, ""},
    {"double window takes the 2x set", 1920, 1280, "picture", 2, ""},
    {"tablet at 2.5x takes the 2x set", 2400, 1600, "picture", 2, ""},
    {"missing 2x picture falls back to 1x", 1920, 1280, "none", 1,
     "Picture \"a.png\" has no usable 2x version: drawing the 1x one\n"},
    {"damaged 2x picture falls back to 1x", 1920, 1280, "damaged", 1,
     "Picture \"a.png\" has no usable 2x version: drawing the 1x one\n"},
};

// A stage on a window of one size, whose search path is a folder of pictures made by the test.
class ArtSetStage {
public:
    void open(int windowWidth, int windowHeight) {
        engine::Harness::Options options;
        options.width = windowWidth;
        options.height = windowHeight;
        harness = std::make_unique<engine::Harness>(options);
        auto* stage = engine::Stage::instance();
        stage->setView(engine::View::create("test"));
        stage->view()->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
        engine::FileUtils::instance().reset();
        engine::FileUtils::instance().setSearchPaths({folder.path()});
    }
    void close() {
        harness.reset();
        engine::FileUtils::instance().reset();
    }

    engine::test::TempFolder folder;
    engine::test::LogCapture log;
    std::unique_ptr<engine::Harness> harness;
};

class ArtSetTest : public ::testing::TestWithParam<ArtSetCase>, public ArtSetStage {
protected:
    void SetUp() override { open(GetParam().windowWidth, GetParam().windowHeight); }
    void TearDown() override { close(); }
};

TEST_P(ArtSetTest, PicturesComeFromTheSetThatFitsAtTheirDesignSize) {
    const ArtSetCase& c = GetParam();
    ASSERT_TRUE(testsupport::writeBlankPng(folder / "a.png", 40, 30));
    std::filesystem::create_directories(folder / "2x");
    if (std::string(c.sharper) == "picture") {
        ASSERT_TRUE(testsupport::writeBlankPng(folder / "2x/a.png", 80, 60));
    }
    if (std::string(c.sharper) == "damaged")
        std::ofstream(folder / "2x/a.png", std::ios::binary) << "not a picture";
    TextureCache cache;
    engine::Texture* texture = cache.addImage("a.png");
    ASSERT_NE(texture, nullptr) << log.joined();
    EXPECT_EQ(texture->scale(), c.scale) << "pixels per design unit of the set taken";
    EXPECT_EQ(texture->pixelsWide(), static_cast<int>(40 * c.scale));
    EXPECT_EQ(texture->contentSize(), engine::Size(40, 30))
        << "every set's picture has the 1x picture's size in design units";
    // A damaged picture says what is wrong with it first.
    const std::string& lines = log.joined();
    EXPECT_TRUE(lines.size() >= c.log.size() &&
                lines.compare(lines.size() - c.log.size(), c.log.size(), c.log) == 0)
        << lines;
    if (std::string(c.sharper) == "damaged") {
        EXPECT_NE(lines.find("Cannot load picture \"2x/a.png\""), std::string::npos) << lines;
    }
    cache.addImage("a.png");
    EXPECT_EQ(log.joined(), lines) << "the fall-back is told once";
    cache.removeAll();
}

INSTANTIATE_TEST_SUITE_P(Windows, ArtSetTest, ::testing::ValuesIn(kArtSets),
                         testsupport::CaseName());

// Pictures a 2x set lacks, in a double window: one line for the first of each top folder, so
// that a set that leaves a folder out (the browser build leaves out "2x/levels/") is told once.
class ArtSetFolderTest : public ::testing::Test, public ArtSetStage {
protected:
    void SetUp() override { open(1920, 1280); }
    void TearDown() override { close(); }
};

TEST_F(ArtSetFolderTest, PicturesAFolderOfTheSetLacksAreToldInOneLine) {
    const char* const names[] = {"levels/a/bg.png", "levels/a/icon.png", "levels/b/bg.png",
                                 "top.png", "other.png"};
    for (const char* name : names) {
        std::filesystem::create_directories(std::filesystem::path(folder / name).parent_path());
        ASSERT_TRUE(testsupport::writeBlankPng(folder / name, 8, 8)) << name;
    }
    std::filesystem::create_directories(folder / "2x");
    TextureCache cache;
    for (const char* name : names)
        ASSERT_NE(cache.addImage(name), nullptr) << log.joined();
    EXPECT_EQ(log.joined(),
              "Picture \"levels/a/bg.png\" has no usable 2x version: drawing the 1x one\n"
              "Picture \"top.png\" has no usable 2x version: drawing the 1x one\n")
        << "one line for the pictures under levels/, one for those at the top";
    cache.removeAll();
    ASSERT_NE(cache.addImage("levels/b/bg.png"), nullptr);
    EXPECT_NE(log.joined().find("Picture \"levels/b/bg.png\""), std::string::npos)
        << "after every texture is dropped, a fall-back is told again: " << log.joined();
    cache.removeAll();
}

// A 40 x 30 picture "a.png" held while the window goes from 960 x 640 to 1920 x 1280 and back,
// with "2x/a.png" as one case has it.
struct SwapCase {
    const char* name;
    const char* sharper;  // "picture" (80 x 60), "wrong size" (81 x 60) or "none"
    PictureBudget budget;
    float doubledScale;  // pixels per design unit of the texture in the double window
    std::string log;     // a line the swap writes
};

const SwapCase kSwaps[] = {
    {"sharper picture taken in place", "picture", PictureBudget(), 2, ""},
    {"missing sharper picture keeps the 1x one", "none", PictureBudget(), 1,
     "Picture \"a.png\" has no usable 2x version: drawing the 1x one\n"},
    {"sharper picture of the wrong size keeps the 1x one", "wrong size", PictureBudget(), 1,
     "Cannot load picture \"2x/a.png\": it is 81 x 60 pixels, not the 80 x 60 its set needs\n"},
    // Room for two 1x pictures: the 4 x 4 one made in memory is held beside the 2x one.
    {"sharper picture past the budget keeps the 1x one", "picture",
     PictureBudget(80 * 60, 2 * 40 * 30 * 4), 1,
     "Cannot load picture \"2x/a.png\": the picture is 80 x 60 pixels (18.8 KiB decoded); with "
     "the 0.1 KiB of pictures held it would pass the budget of 9.4 KiB for all pictures held\n"},
};

class ArtSetSwapTest : public ::testing::TestWithParam<SwapCase>, public ArtSetStage {
protected:
    void SetUp() override { open(960, 640); }
    void TearDown() override { close(); }

    void resize(int width, int height) {
        std::string error;
        ASSERT_TRUE(harness->resize(width, height, &error)) << error;
    }
};

TEST_P(ArtSetSwapTest, AResizeSwapsTheHeldPictureInPlaceOrKeepsIt) {
    const SwapCase& c = GetParam();
    ASSERT_TRUE(testsupport::writeBlankPng(folder / "a.png", 40, 30));
    std::filesystem::create_directories(folder / "2x");
    if (std::string(c.sharper) != "none") {
        const uint32_t width = std::string(c.sharper) == "picture" ? 80 : 81;
        ASSERT_TRUE(testsupport::writeBlankPng(folder / "2x/a.png", width, 60));
    }
    TextureCache cache(c.budget);
    engine::Texture* texture = cache.addImage("a.png");
    ASSERT_NE(texture, nullptr) << log.joined();
    engine::Image white;
    white.width = white.height = 4;
    white.pixels.assign(4 * 4 * 4, 255);
    engine::Texture* made = cache.addImage(white, "test:white");
    ASSERT_NE(made, nullptr);
    const int64_t madeBytes = 4 * 4 * 4;
    ASSERT_EQ(log.joined(), "");

    resize(1920, 1280);
    ASSERT_FALSE(HasFatalFailure());
    cache.matchArtScale();
    EXPECT_EQ(texture->scale(), c.doubledScale) << "pixels per design unit in the double window";
    EXPECT_EQ(texture->pixelsWide(), static_cast<int>(40 * c.doubledScale));
    EXPECT_EQ(texture->contentSize(), engine::Size(40, 30)) << "the same size in design units";
    EXPECT_EQ(cache.heldBytes(),
              PictureBudget::bytesOf(texture->pixelsWide(), texture->pixelsHigh()) + madeBytes)
        << "the swapped picture counts instead of the old one";
    EXPECT_NE(log.joined().find(c.log), std::string::npos)
        << "expected \"" << c.log << "\" in: " << log.joined();
    EXPECT_EQ(cache.addImage("a.png"), texture) << "the swapped texture is found by its name";
    EXPECT_EQ(cache.size(), 2u) << "no second copy is held";
    EXPECT_EQ(made->scale(), 1) << "a picture made in memory stays as it is";
    EXPECT_EQ(made->pixelsWide(), 4);

    const std::string lines = log.joined();
    cache.matchArtScale();
    EXPECT_EQ(log.joined(), lines) << "nothing is tried again while the scale stands";

    resize(960, 640);
    ASSERT_FALSE(HasFatalFailure());
    cache.matchArtScale();
    EXPECT_EQ(texture->scale(), 1) << "back in the 960 x 640 window, the 1x picture";
    EXPECT_EQ(texture->contentSize(), engine::Size(40, 30));
    EXPECT_EQ(cache.heldBytes(), 40 * 30 * 4 + madeBytes);
    EXPECT_EQ(cache.size(), 2u);
    cache.removeAll();
}

INSTANTIATE_TEST_SUITE_P(Resizes, ArtSetSwapTest, ::testing::ValuesIn(kSwaps),
                         testsupport::CaseName());

}  // namespace
