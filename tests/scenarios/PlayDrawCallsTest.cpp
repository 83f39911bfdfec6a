// What a play asks of the device frame after frame: the pictures of the heads-up layer and the
// list boxes come from one sheet at the size of their own files, so the play's buttons keep
// their boxes, and a steady frame of the renderers players get is drawn in a few calls.

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/render/PictureHeader.h"
#include "engine/scene/Sprite.h"
#include "engine/View.h"
#include "tests/support/PlayFixture.h"
#include "tests/support/XvfbDisplay.h"

namespace {

// The most device calls a steady frame of a play may take: the level picture, the items, the
// interface sheet, the timer, the counter's font and the list pictures, with room to spare.
constexpr uint32_t kMostCallsOfASteadyFrame = 8;

const char* modeName(int mode) {
    return mode == 0 ? "picture_list" : "word_list";
}

// The sprites under `node` that show `picture`.
void collectShowing(engine::Node* node, const std::string& picture,
                    std::vector<engine::Sprite*>& found) {
    for (engine::Node* child : node->children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->showsPicture(picture))
            found.push_back(sprite);
        collectShowing(child, picture, found);
    }
}

struct SheetCase {
    const char* picture;
    int mode;  // a play in which it shows
};

class PlayInterfaceSheetTest : public testsupport::PlayFixture,
                               public ::testing::WithParamInterface<SheetCase> {};

TEST_P(PlayInterfaceSheetTest, APictureOfThePlayIsDrawnFromTheSheetAtTheSizeOfItsFile) {
    const SheetCase& c = GetParam();
    startPlay(0, 0, c.mode);
    harness->advance(1);
    std::vector<engine::Sprite*> showing;
    collectShowing(hud(), c.picture, showing);
    ASSERT_FALSE(showing.empty()) << "the heads-up layer shows " << c.picture;
    const auto bytes = engine::FileUtils::instance().readBytes(c.picture);
    ASSERT_TRUE(bytes) << c.picture << " ships as a file of its own too";
    const std::optional<engine::PictureHeader> file = engine::PictureHeader::read(*bytes);
    ASSERT_TRUE(file) << c.picture << " is a picture";
    for (const engine::Sprite* sprite : showing) {
        EXPECT_TRUE(sprite->texture()->name().ends_with("hud.png"))
            << c.picture << " is drawn from the interface sheet, not from "
            << sprite->texture()->name();
        const engine::Size size = sprite->contentSize();
        EXPECT_EQ(size, engine::Size(file->width, file->height))
            << c.picture << " keeps the size of its file: " << size.width << " x " << size.height;
    }
}

const SheetCase kSheetCases[] = {
    {"itemslist.png", 0}, {"itemsleft.png", 0}, {"item-box.png", 0},
    {"Hint.png", 0},      {"PauseMenu.png", 1}, {"ZoomIn.png", 1},
};

INSTANTIATE_TEST_SUITE_P(Pictures, PlayInterfaceSheetTest, ::testing::ValuesIn(kSheetCases),
                         [](const ::testing::TestParamInfo<SheetCase>& param) {
                             std::string name = param.param.picture;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name + "_in_the_" + modeName(param.param.mode);
                         });

struct CallsCase {
    const char* renderer;
    int mode;
};

// Each case boots the game on a GPU renderer, on an Xvfb display of its own.
class PlayDrawCallsTest : public testsupport::PlayFixture,
                          public ::testing::WithParamInterface<CallsCase> {
protected:
    void SetUp() override {
        display.emplace();
        ASSERT_TRUE(display->ready()) << display->error();
        engine::Harness::Options options;
        options.renderer = GetParam().renderer;
        bootGame(options);
    }
    void TearDown() override {
        shutDownGame();
        display.reset();
    }

    std::optional<testsupport::XvfbDisplay> display;
};

// Over a second of a play left alone, a countdown tick among its frames.
TEST_P(PlayDrawCallsTest, ASteadyFrameOfAPlayTakesAFewCalls) {
    startPlay(0, 0, GetParam().mode);
    // Where the opening pan ends.
    playLayer()->stopAllActions();
    playLayer()->setPosition(0, 0);
    for (int frame = 0; frame < 61; ++frame) {
        harness->runFrame();
        const engine::DrawCounts counts =
            engine::Stage::instance()->view()->device().lastFrameCounts();
        ASSERT_LE(counts.drawCalls, kMostCallsOfASteadyFrame)
            << "frame " << frame << " of the play took " << counts.drawCalls << " draw calls";
    }
}

const CallsCase kCallsCases[] = {
    {"opengles2", 0},
    {"opengles2", 1},
    {"opengl", 0},
    {"opengl", 1},
};

INSTANTIATE_TEST_SUITE_P(Renderers, PlayDrawCallsTest, ::testing::ValuesIn(kCallsCases),
                         [](const ::testing::TestParamInfo<CallsCase>& param) {
                             return std::string(param.param.renderer) + "_" +
                                    modeName(param.param.mode);
                         });

}  // namespace
