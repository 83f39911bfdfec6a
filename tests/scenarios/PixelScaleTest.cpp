// The game at the window's pixel scale: a 1920 x 1280 window shows the 960 x 640 play screen
// in the same places, with text drawn sharper than the 960 x 640 text stretched, on every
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
#include "tests/support/PlayFixture.h"
#include "tests/support/XvfbDisplay.h"

namespace fs = std::filesystem;

namespace {

using testsupport::FrameDifference;

// The mean squared step of luminance between neighbouring pixels inside `box` (pixels, top
// left origin): the high-frequency energy of a picture, larger where edges are sharper.
double edgeEnergy(const engine::Image& image, int left, int top, int width, int height) {
    const auto luminance = [&](int x, int y) {
        const uint8_t* p = image.pixel(x, y);
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    };
    double sum = 0;
    long steps = 0;
    for (int y = top; y < top + height - 1; ++y) {
        for (int x = left; x < left + width - 1; ++x) {
            const double here = luminance(x, y);
            const double right = luminance(x + 1, y) - here;
            const double below = luminance(x, y + 1) - here;
            sum += right * right + below * below;
            ++steps;
        }
    }
    return steps ? sum / static_cast<double>(steps) : 0;
}

// `image` twice as large, filtered linearly between pixel centres, as a renderer stretches a
// picture.
engine::Image doubled(const engine::Image& image) {
    engine::Image out;
    out.width = image.width * 2;
    out.height = image.height * 2;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        const float fy = std::clamp((static_cast<float>(y) + 0.5f) / 2 - 0.5f, 0.0f,
                                    static_cast<float>(image.height - 1));
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, image.height - 1);
        for (int x = 0; x < out.width; ++x) {
            const float fx = std::clamp((static_cast<float>(x) + 0.5f) / 2 - 0.5f, 0.0f,
                                        static_cast<float>(image.width - 1));
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, image.width - 1);
            const float ax = fx - static_cast<float>(x0), ay = fy - static_cast<float>(y0);
            for (int c = 0; c < 4; ++c) {
                const float top = image.pixel(x0, y0)[c] * (1 - ax) + image.pixel(x1, y0)[c] * ax;
                const float bottom =
                    image.pixel(x0, y1)[c] * (1 - ax) + image.pixel(x1, y1)[c] * ax;
                out.pixels[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
                    static_cast<uint8_t>(std::lround(top * (1 - ay) + bottom * ay));
            }
        }
    }
    return out;
}

// `image` half as large, each pixel the mean of a 2 x 2 block.
engine::Image halved(const engine::Image& image) {
    engine::Image out;
    out.width = image.width / 2;
    out.height = image.height / 2;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                const int sum = image.pixel(2 * x, 2 * y)[c] + image.pixel(2 * x + 1, 2 * y)[c] +
                                image.pixel(2 * x, 2 * y + 1)[c] +
                                image.pixel(2 * x + 1, 2 * y + 1)[c];
                out.pixels[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
                    static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

// A part of `image`.
engine::Image cropped(const engine::Image& image, int left, int top, int width, int height) {
    engine::Image out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        std::copy_n(image.pixel(left, top + y), static_cast<size_t>(width) * 4,
                    &out.pixels[static_cast<size_t>(y) * width * 4]);
    return out;
}

struct RendererCase {
    const char* name;
    const char* renderer;
};

const RendererCase kRenderers[] = {
    {"software", "software"}, {"opengl", "opengl"}, {"opengles2", "opengles2"}};

// A word-mode play, as a window of one size shows it.
struct PlayFrame {
    engine::Image picture;
    engine::Size timerSize;  // the countdown's content size, design units
    engine::Rect timerBox;   // where it is on the screen, design units
    std::string timerText;
    engine::Size counterSize;  // the bitmap-font items-left counter's
};

class PixelScaleTest : public testsupport::PlayFixture,
                       public ::testing::WithParamInterface<RendererCase> {
protected:
    void SetUp() override {
        if (std::string(GetParam().renderer) != "software") {
            display.emplace();
            ASSERT_TRUE(display->ready()) << display->error();
        }
    }
    void TearDown() override {
        shutDownGame();
        display.reset();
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
        screenshot(name);
        std::string error;
        auto picture = engine::ImageFile::load((folder / (name + ".png")).string(), &error);
        EXPECT_TRUE(picture) << error;
        if (picture)
            frame.picture = *picture;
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
        return frame;
    }

    std::optional<testsupport::XvfbDisplay> display;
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
    const FrameDifference layout = FrameDifference::between(halved(twice.picture), single.picture);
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
    const double sharp = edgeEnergy(twice.picture, 2 * left, 2 * top, 2 * width, 2 * height);
    const double stretched = edgeEnergy(doubled(cropped(single.picture, left, top, width, height)),
                                        0, 0, 2 * width, 2 * height);
    RecordProperty("edge_energy_sharp", std::to_string(sharp));
    RecordProperty("edge_energy_stretched", std::to_string(stretched));
    EXPECT_GT(sharp, 1.5 * stretched)
        << "text drawn at 2x must have markedly more edge energy than 1x text stretched: " << sharp
        << " against " << stretched;
}

INSTANTIATE_TEST_SUITE_P(Renderers, PixelScaleTest, ::testing::ValuesIn(kRenderers),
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
