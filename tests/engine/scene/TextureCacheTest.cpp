// The texture cache's budget of decoded pictures: a picture past the pixels one picture may
// have, or past what all the pictures held may take together, is refused from its header before
// it is decoded, with a log line naming the file and the budget.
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
#include "tests/engine/io/IoTestSupport.h"
#include "tests/support/BlankPng.h"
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

}  // namespace
