// A level in the 2x art set: a play in a 1920 x 1280 window draws the level's 2x picture and
// sheets, sharper than the 1x picture scaled up, with every item where the 960 x 640 play has
// it; a level whose 2x picture is missing is drawn from its 1x picture, with one log line; the
// menus show the 2x level icons and category pictures; a play whose window is resized swaps the
// pictures it holds to the set that fits, in place. On every renderer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "CategorySelectionScene.h"
#include "engine/platform/sdl/ImageFile.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "engine/View.h"
#include "Item.h"
#include "LevelSelectionScene.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/FrameDifference.h"
#include "tests/support/FrameScaling.h"
#include "tests/support/LogSearch.h"
#include "tests/support/PlayFixture.h"
#include "tests/support/RendererPlayFixture.h"
#include "tests/support/XvfbDisplay.h"

namespace fs = std::filesystem;

namespace {

using testsupport::FrameDifference;

// How steep the picture's edges are inside `box` (pixels, top left origin): the mean of the
// steepest hundredth of its luminance steps between neighbouring pixels (across plus down). A
// picture stretched past its pixels by linear filtering spreads each edge over more than one
// pixel, so its steepest steps are lower than those of one drawn from enough pixels; its fine
// grain, flat areas and gradients hardly count.
double edgeSteepness(const engine::Image& image, int left, int top, int width, int height) {
    auto luminance = [&](int x, int y) {
        const uint8_t* p = image.pixel(x, y);
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    };
    std::vector<double> steps;
    for (int y = top; y < top + height - 1; ++y) {
        for (int x = left; x < left + width - 1; ++x) {
            steps.push_back(std::abs(luminance(x + 1, y) - luminance(x, y)) +
                            std::abs(luminance(x, y + 1) - luminance(x, y)));
        }
    }
    const size_t steepest = std::max<size_t>(1, steps.size() / 100);
    std::nth_element(steps.begin(), steps.begin() + steepest, steps.end(), std::greater<>());
    return std::accumulate(steps.begin(), steps.begin() + steepest, 0.0) /
           static_cast<double>(steepest);
}

using testsupport::FrameScaling;

// A picture-mode play of the first level, as a window of one size shows it.
struct LevelFrame {
    engine::Image picture;
    const engine::Texture* background = nullptr;  // the level picture's texture
    float backgroundScale = 0;        // pixels per design unit of the level picture's texture
    engine::Size backgroundSize;      // its content size, design units
    std::vector<engine::Rect> items;  // each item's box on the screen, design units
    std::vector<const engine::Texture*> itemTextures;
    std::vector<float> itemScales;       // pixels per design unit of each item's sheet
    float listScale = 0;                 // of the picture list's sheet
    std::vector<std::string> fallbacks;  // log lines of pictures drawn from the 1x set instead
};

// Where the play's detail is: the middle of the picture above the heads-up bar, in the pixels
// of a 960 x 640 window (y down).
constexpr int kPatchLeft = 120, kPatchTop = 90, kPatchWidth = 720, kPatchHeight = 330;

class LevelArtSetTest : public testsupport::RendererPlayFixture {
protected:
    void SetUp() override {
        RendererPlayFixture::SetUp();
        ASSERT_FALSE(folder.path().empty());
        root = folder / "resources";
        copyTree(resourceFolder(), root);
    }

    // Boots the game on the copy of the resources in a window of `width` x `height`.
    void boot(int width, int height) {
        shutDownGame();
        engine::Harness::Options options;
        options.width = width;
        options.height = height;
        options.renderer = GetParam().renderer;
        bootGame(options, shots().string());
        engine::FileUtils::instance().mapSearchPath(AppDelegate::kResourceSearchPath, root);
    }

    fs::path shots() const {
        const fs::path path = fs::path("test-screenshots") / "level-art-set" / GetParam().name;
        fs::create_directories(path);
        return path;
    }

    LevelFrame playAt(int width, int height, const std::string& name) {
        startPlayAt(width, height);
        if (HasFatalFailure())
            return LevelFrame();
        return capture(name);
    }

    // A play of the first level in a window of `width` x `height`, half a second in.
    void startPlayAt(int width, int height) {
        boot(width, height);
        if (HasFatalFailure())
            return;
        startPlay(0, 0, 0);
        if (HasFatalFailure())
            return;
        run("wait 0.5");
    }

    // The play as it stands, the opening pan at its start, in the screenshot `name`.
    LevelFrame capture(const std::string& name) {
        LevelFrame frame;
        GameScene* layer = playLayer();
        layer->stopAllActions();
        layer->setPosition(0, 0);
        screenshot(name);
        std::string error;
        auto picture = engine::ImageFile::load((shots() / (name + ".png")).string(), &error);
        EXPECT_TRUE(picture) << error;
        if (picture)
            frame.picture = *picture;
        const Level& level = GameManager::instance()->selectedLevel;
        for (engine::Node* child : layer->children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->showsPicture(level.backgroundName)) {
                frame.background = sprite->texture();
                frame.backgroundScale = sprite->texture()->scale();
                frame.backgroundSize = sprite->contentSize();
            }
        }
        for (const Item* item : level.itemList) {
            frame.items.push_back(item->nodeToWorldTransform().apply(
                engine::Rect(engine::Vec2(), item->contentSize())));
            frame.itemTextures.push_back(item->texture());
            frame.itemScales.push_back(item->texture()->scale());
        }
        frame.listScale = listSheetScale(hud());
        for (const std::string& line : testsupport::LogSearch::lines(harness->events())) {
            if (line.find("has no usable") != std::string::npos)
                frame.fallbacks.push_back(line);
        }
        return frame;
    }

    // The window resized, and a frame drawn at the new size.
    void resize(int width, int height) {
        std::string error;
        ASSERT_TRUE(harness->resize(width, height, &error)) << error;
        harness->runFrame();
    }

    // Pixels per design unit of the first picture under `node` drawn from a list-sheet frame.
    static float listSheetScale(engine::Node* node) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
            if (sprite->texture() && sprite->texture()->name().ends_with("/list.png"))
                return sprite->texture()->scale();
        }
        for (engine::Node* child : node->children()) {
            if (const float scale = listSheetScale(child))
                return scale;
        }
        return 0;
    }

    engine::test::TempFolder folder;
    fs::path root;
};

TEST_P(LevelArtSetTest, DoubleWindowDrawsTheSharperLevelWithItemsInTheirPlaces) {
    const LevelFrame single = playAt(960, 640, "play-960x640");
    ASSERT_FALSE(HasFailure());
    const LevelFrame twice = playAt(1920, 1280, "play-1920x1280");
    ASSERT_FALSE(HasFailure());
    const std::string background = GameManager::instance()->selectedLevel.backgroundName;
    fs::remove(root / "2x" / background);  // a link: the shipped picture stays
    const LevelFrame stretched = playAt(1920, 1280, "play-1920x1280-1x-picture");
    ASSERT_FALSE(HasFailure());

    EXPECT_EQ(single.backgroundScale, 1) << "a 960 x 640 window draws the 1x level picture";
    EXPECT_EQ(twice.backgroundScale, 2) << "a 1920 x 1280 window draws the 2x level picture";
    EXPECT_EQ(stretched.backgroundScale, 1) << "without its 2x file, the 1x picture";
    EXPECT_EQ(twice.backgroundSize, single.backgroundSize)
        << "the level picture has the same size in design units from either set";
    EXPECT_EQ(twice.listScale, 2) << "the picture list's pictures come from the 2x list sheet";
    EXPECT_TRUE(twice.fallbacks.empty())
        << "the shipped level has every 2x file: " << twice.fallbacks.front();
    ASSERT_EQ(stretched.fallbacks.size(), 1u) << "the missing 2x picture is told in one line";
    EXPECT_EQ(stretched.fallbacks.front(),
              "Picture \"" + background + "\" has no usable 2x version: drawing the 1x one");

    ASSERT_EQ(twice.items.size(), single.items.size());
    ASSERT_FALSE(single.items.empty());
    for (size_t i = 0; i < single.items.size(); ++i) {
        EXPECT_EQ(twice.items[i], single.items[i])
            << "item " << i << " lies in the same place, the same size, in design units";
        EXPECT_EQ(twice.itemScales[i], 2) << "item " << i << " comes from the 2x find sheet";
    }

    // Shrunk back, the large window's frame is the small one's: nothing moved.
    const FrameDifference layout =
        FrameDifference::between(FrameScaling::halved(twice.picture), single.picture);
    EXPECT_LT(layout.unmatchedShare(), 0.01)
        << "the 1920 x 1280 frame halved must show the 960 x 640 one: " << layout.describe();

    const double sharp = edgeSteepness(twice.picture, 2 * kPatchLeft, 2 * kPatchTop,
                                       2 * kPatchWidth, 2 * kPatchHeight);
    const double soft = edgeSteepness(stretched.picture, 2 * kPatchLeft, 2 * kPatchTop,
                                      2 * kPatchWidth, 2 * kPatchHeight);
    RecordProperty("edge_steepness_2x_picture", std::to_string(sharp));
    RecordProperty("edge_steepness_1x_picture_scaled_up", std::to_string(soft));
    EXPECT_GT(sharp, 1.15 * soft)
        << "the 2x level picture must have markedly steeper edges than the 1x one scaled up: its "
           "steepest hundredth of luminance steps between neighbouring pixels average "
        << sharp << " against " << soft;
}

TEST_P(LevelArtSetTest, AResizeDuringAPlaySwapsThePicturesHeldToTheSetThatFits) {
    startPlayAt(960, 640);
    ASSERT_FALSE(HasFatalFailure());
    const engine::TextureCache& cache = engine::Stage::instance()->textureCache();
    const LevelFrame single = capture("resize-960x640");
    const size_t heldTextures = cache.size();
    const int64_t heldBytes = cache.heldBytes();
    resize(1920, 1280);
    ASSERT_FALSE(HasFatalFailure());
    const LevelFrame twice = capture("resize-1920x1280");
    const size_t twiceTextures = cache.size();
    resize(960, 640);
    ASSERT_FALSE(HasFatalFailure());
    const LevelFrame back = capture("resize-back-960x640");

    EXPECT_EQ(single.backgroundScale, 1) << "the play starts with the 1x level picture";
    EXPECT_EQ(twice.backgroundScale, 2) << "resized to 1920 x 1280, the 2x level picture";
    EXPECT_EQ(back.backgroundScale, 1) << "back at 960 x 640, the 1x level picture again";
    ASSERT_NE(single.background, nullptr);
    EXPECT_EQ(twice.background, single.background) << "the same texture, its picture swapped";
    EXPECT_EQ(twice.backgroundSize, single.backgroundSize) << "at the same size in design units";
    EXPECT_EQ(twice.listScale, 2) << "the picture list's sheet is swapped for the 2x one";
    EXPECT_EQ(back.listScale, 1);
    EXPECT_TRUE(twice.fallbacks.empty())
        << "the shipped level has every 2x file: " << twice.fallbacks.front();
    EXPECT_EQ(twiceTextures, heldTextures) << "no second copy of any picture is held";
    EXPECT_EQ(cache.size(), heldTextures);
    EXPECT_EQ(cache.heldBytes(), heldBytes) << "back at 960 x 640, the bytes of the 1x pictures";

    ASSERT_EQ(twice.items.size(), single.items.size());
    ASSERT_FALSE(single.items.empty());
    for (size_t i = 0; i < single.items.size(); ++i) {
        EXPECT_EQ(twice.items[i], single.items[i]) << "item " << i << " stays where it was";
        EXPECT_EQ(twice.itemTextures[i], single.itemTextures[i])
            << "item " << i << " keeps its texture";
        EXPECT_EQ(twice.itemScales[i], 2) << "item " << i << " shows the 2x find sheet";
        EXPECT_EQ(back.itemScales[i], 1) << "item " << i << " shows the 1x find sheet again";
    }

    const FrameDifference layout =
        FrameDifference::between(FrameScaling::halved(twice.picture), single.picture);
    EXPECT_LT(layout.unmatchedShare(), 0.01)
        << "the 1920 x 1280 frame halved must show the 960 x 640 one: " << layout.describe();
    const FrameDifference returned = FrameDifference::between(back.picture, single.picture);
    EXPECT_LT(returned.unmatchedShare(), 0.01)
        << "back at 960 x 640, the frame must be the first one: " << returned.describe();

    const double sharp = edgeSteepness(twice.picture, 2 * kPatchLeft, 2 * kPatchTop,
                                       2 * kPatchWidth, 2 * kPatchHeight);
    const double soft = edgeSteepness(FrameScaling::stretched(single.picture), 2 * kPatchLeft,
                                      2 * kPatchTop, 2 * kPatchWidth, 2 * kPatchHeight);
    RecordProperty("edge_steepness_after_resize", std::to_string(sharp));
    RecordProperty("edge_steepness_1x_frame_stretched", std::to_string(soft));
    EXPECT_GT(sharp, 1.15 * soft)
        << "after the resize the play must have markedly steeper edges than its 960 x 640 frame "
           "stretched: "
        << sharp << " against " << soft;
}

// The pictures under `node` whose texture's name holds `part`, by their pixels per design unit.
void scalesOf(engine::Node* node, const std::string& part, std::vector<float>& out) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        if (sprite->texture() && sprite->texture()->name().find(part) != std::string::npos)
            out.push_back(sprite->texture()->scale());
    }
    for (engine::Node* child : node->children())
        scalesOf(child, part, out);
}

TEST_P(LevelArtSetTest, DoubleWindowMenusShowTheSharperIconsAndCategoryPictures) {
    boot(1920, 1280);
    ASSERT_FALSE(HasFatalFailure());
    GameManager::instance()->LoadCategoryListFromFile();
    GameManager::instance()->SetSelectedCategory(0);
    struct Screen {
        const char* name;
        engine::Scene* (*make)();
        const char* picture;
    };
    const Screen screens[] = {
        {"level selection", &LevelSelectionScene::createScene, "/icon.png"},
        {"category selection", &CategorySelectionScene::createScene, "categories/"}};
    for (const Screen& screen : screens) {
        engine::Stage::instance()->replaceScene(screen.make());
        harness->runFrame();
        std::vector<float> scales;
        scalesOf(runningScene(), screen.picture, scales);
        EXPECT_FALSE(scales.empty()) << "the " << screen.name << " shows its pictures";
        for (float scale : scales)
            EXPECT_EQ(scale, 2) << "the " << screen.name << " draws its pictures from the 2x set";
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, LevelArtSetTest, ::testing::ValuesIn(testsupport::kRenderers),
                         testsupport::CaseName());

}  // namespace
