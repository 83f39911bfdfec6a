// The game at the window's pixel scale: a 1920 x 1280 window shows the 960 x 640 play screen
// in the same places, with text drawn sharper than the 960 x 640 text scaled up, on every
// renderer; and the countdown's ticks make and upload no texture.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/sdl/ImageFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Label.h"
#include "engine/View.h"
#include "tests/support/CaseName.h"
#include "tests/support/FrameDifference.h"
#include "tests/support/FrameScaling.h"
#include "tests/support/PlayFixture.h"
#include "tests/support/RendererPlayFixture.h"
#include "tests/support/XvfbDisplay.h"

namespace fs = std::filesystem;

namespace {

using testsupport::FrameDifference;

// How soft the edges of light text over black are inside `box` (pixels, top left origin):
// the pixels of partial ink (luminance between a quarter and three quarters of white) per
// pixel of full ink (above three quarters). An edge drawn at the screen's pixels is about one
// partial pixel wide; a 1x label scaled up by two has edges two pixels wide, filtered or not.
double edgeSoftness(const engine::Image& image, int left, int top, int width, int height) {
    long partial = 0, full = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            const double luminance = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            partial += luminance > 64 && luminance < 192;
            full += luminance >= 192;
        }
    }
    return full ? static_cast<double>(partial) / static_cast<double>(full) : 1;
}

using testsupport::FrameScaling;

// A word-mode play, as a window of one size shows it.
struct PlayFrame {
    engine::Image picture;
    engine::Image text;      // the same frame with nothing but the heads-up layer's labels
    engine::Size timerSize;  // the countdown's content size, design units
    engine::Rect timerBox;   // where it is on the screen, design units
    std::string timerText;
    engine::Size counterSize;  // the bitmap-font items-left counter's
};

class PixelScaleTest : public testsupport::RendererPlayFixture {
protected:
    // The frame as the screenshot `name` writes it.
    engine::Image shot(const fs::path& folder, const std::string& name) {
        screenshot(name);
        std::string error;
        auto picture = engine::ImageFile::load((folder / (name + ".png")).string(), &error);
        EXPECT_TRUE(picture) << error;
        return picture ? *picture : engine::Image();
    }

    PlayFrame playAt(int width, int height) {
        PlayFrame frame;
        const fs::path folder = fs::path("test-screenshots") / "pixel-scale" / GetParam().name;
        fs::create_directories(folder);
        shutDownGame();
        engine::Harness::Options options;
        options.width = width;
        options.height = height;
        options.renderer = GetParam().renderer;
        bootGame(options, folder.string());
        if (HasFatalFailure())
            return frame;
        startPlay(1, 0, 1);
        if (HasFatalFailure())
            return frame;
        run("wait 0.5");
        const std::string name = "play-" + std::to_string(width) + "x" + std::to_string(height);
        frame.picture = shot(folder, name);
        auto* timer = dynamic_cast<engine::Label*>(hud()->childByTag(HudLayer::kTimerTag));
        auto* counter = dynamic_cast<engine::Label*>(hud()->childByTag(HudLayer::kItemsLeftTag));
        EXPECT_NE(timer, nullptr) << "the heads-up layer shows the countdown";
        EXPECT_NE(counter, nullptr) << "the heads-up layer shows the items-left counter";
        if (timer) {
            frame.timerSize = timer->contentSize();
            frame.timerBox = timer->nodeToWorldTransform().apply(
                engine::Rect(engine::Vec2(), timer->contentSize()));
            frame.timerText = timer->string();
        }
        if (counter)
            frame.counterSize = counter->contentSize();
        // The text alone, over black: the pictures of the 2x art set are sharper too.
        for (engine::Node* node : runningScene()->children())
            node->setVisible(node == hud());
        for (engine::Node* node : hud()->children())
            node->setVisible(dynamic_cast<engine::Label*>(node) != nullptr);
        harness->runFrame();
        frame.text = shot(folder, name + "-text");
        return frame;
    }
};

TEST_P(PixelScaleTest, DoubleWindowShowsTheSameLayoutWithSharperText) {
    const PlayFrame single = playAt(960, 640);
    ASSERT_FALSE(HasFailure());
    const PlayFrame twice = playAt(1920, 1280);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(single.picture.width, 960);
    ASSERT_EQ(twice.picture.width, 1920);

    EXPECT_EQ(twice.timerText, single.timerText) << "both plays show the same second";
    EXPECT_EQ(twice.timerSize, single.timerSize)
        << "a label's content size is in design units, the same at every pixel scale";
    EXPECT_EQ(twice.timerBox, single.timerBox) << "the countdown sits in the same place";
    EXPECT_EQ(twice.counterSize, single.counterSize)
        << "a bitmap-font label's content size is the same at every pixel scale";

    // Shrunk back, the large window's frame is the small one's, but for edges drawn finer.
    const FrameDifference layout =
        FrameDifference::between(FrameScaling::halved(twice.picture), single.picture);
    EXPECT_LT(layout.unmatchedShare(), 0.01)
        << "the 1920 x 1280 frame halved must show the 960 x 640 one: " << layout.describe();

    // The countdown's box, in the pixels of the small window (y down), a few pixels inside.
    const engine::Rect& box = single.timerBox;
    const int left = static_cast<int>(box.minX()) + 2;
    const int top = 640 - static_cast<int>(box.maxY()) + 2;
    const int width = static_cast<int>(box.size.width) - 4;
    const int height = static_cast<int>(box.size.height) - 4;
    ASSERT_GT(width, 8);
    ASSERT_GT(height, 8);
    const double sharp = edgeSoftness(twice.text, 2 * left, 2 * top, 2 * width, 2 * height);
    const double stretched = edgeSoftness(
        FrameScaling::doubled(FrameScaling::cropped(single.text, left, top, width, height)), 0, 0,
        2 * width, 2 * height);
    RecordProperty("edge_softness_2x", std::to_string(sharp));
    RecordProperty("edge_softness_1x_doubled", std::to_string(stretched));
    EXPECT_LT(sharp, 0.7 * stretched)
        << "text drawn at 2x must have markedly thinner edges than 1x text scaled up: " << sharp
        << " partial-ink pixels per full-ink pixel against " << stretched;
}

INSTANTIATE_TEST_SUITE_P(Renderers, PixelScaleTest, ::testing::ValuesIn(testsupport::kRenderers),
                         testsupport::CaseName());

// A play's countdown, ticking once a second, at each pixel scale.
struct WindowCase {
    const char* name;
    int width;
    int height;
};

const WindowCase kWindows[] = {{"design size", 960, 640}, {"twice the design size", 1920, 1280}};

class CountdownUploadTest : public testsupport::PlayFixture,
                            public ::testing::WithParamInterface<WindowCase> {
protected:
    void SetUp() override {}
};

TEST_P(CountdownUploadTest, TicksMakeAndUploadNoTexture) {
    engine::Harness::Options options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    bootGame(options);
    startPlay(1, 0, 1);
    run("wait 0.5");  // the play's pictures and the countdown's glyphs are made
    auto* timer = dynamic_cast<engine::Label*>(hud()->childByTag(HudLayer::kTimerTag));
    ASSERT_NE(timer, nullptr);
    engine::RenderDevice& device = engine::Stage::instance()->view()->device();
    const std::string before = timer->string();
    uint32_t uploads = 0, made = 0;
    for (int frame = 0; frame < 100; ++frame) {  // over the ticks at 1 s and 2 s
        harness->runFrame();
        uploads += device.lastFrameCounts().textureUploads;
        made += device.lastFrameCounts().texturesMade;
    }
    EXPECT_NE(timer->string(), before) << "the countdown ticked";
    EXPECT_EQ(uploads, 0u) << "a tick of the countdown uploads no pixels";
    EXPECT_EQ(made, 0u) << "a tick of the countdown makes no texture";
}

INSTANTIATE_TEST_SUITE_P(Windows, CountdownUploadTest, ::testing::ValuesIn(kWindows),
                         testsupport::CaseName());

}  // namespace
