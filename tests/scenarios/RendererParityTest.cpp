// The renderers players get (opengl on the desktop, opengles2 on Android) draw what the
// software renderer of the tests and screenshots draws: the same scripted frames of the real
// game, every screen, dialog and transition, and the device's own corner cases, on Mesa
// under an Xvfb display of the test's own. Also: a lost GPU device (Android's lost GL
// context) is made again, every texture from its source, and the next frame is the same.

#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ButtonFinder.h"
#include "CategorySelectionScene.h"
#include "engine/fx/Transition.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/headless/HeadlessWindow.h"
#include "engine/platform/sdl/ImageFile.h"
#include "engine/ui/ImageMenuItem.h"
#include "LevelEditor.h"
#include "tests/support/FrameDifference.h"
#include "tests/support/PlayFixture.h"
#include "tests/support/XvfbDisplay.h"

namespace fs = std::filesystem;

namespace {

using testsupport::FrameDifference;

// The tolerance: Mesa filters scaled pictures a little differently from SDL's software
// renderer and puts some edges a pixel aside, which FrameDifference forgives but for pixels
// along edges: under 0.6 % of a frame, at most 80 in a 16 x 16 block (a frame shrunk by a
// transition). A picture missing or drawn black leaves whole blocks unmatched.
constexpr double kMostUnmatchedShare = 0.01;
constexpr int kMostUnmatchedInABlock = FrameDifference::kBlock * FrameDifference::kBlock / 2;

// Where a flow starts.
enum class Start { Launch, PlayWord, PlayToTheEnd, Editor, Categories };

// A scripted walk through the game; its `screenshot NAME` lines are the frames compared.
// `half-way NAME` runs frames until the running transition is half done and takes it.
struct Flow {
    const char* name;
    Start start;
    const char* script;
};

const Flow kFlows[] = {
    {"FrontScreens", Start::Launch,
     "wait 0.3\n"
     "screenshot splash\n"
     "half-way fade-to-the-main-menu\n"
     "wait 1.2\n"
     "screenshot main-menu\n"
     "button PlayButton.png\n"
     "half-way page-turn-to-the-level-selection\n"
     "wait 1.0\n"
     "screenshot level-selection\n"
     "reset-device\n"
     "wait 0.02\n"
     "screenshot level-selection-after-a-device-reset\n"
     "tap 198 430\n"
     "half-way shrink-grow-to-the-difficulty\n"
     "wait 0.6\n"
     "screenshot difficulty\n"
     "tap 323 299\n"
     "reset-targets\n"
     "reset-device\n"
     "half-way tile-fade-to-the-mode-after-resets\n"
     "wait 0.8\n"
     "screenshot mode\n"
     "tap 323 299\n"
     "half-way tile-fade-to-the-play\n"
     "wait 2.5\n"
     "screenshot play-picture-mode\n"},
    {"PlayAndDialogs", Start::PlayWord,
     "wait 5\n"
     "find 0\n"
     "wait 1\n"
     "screenshot play-word-mode\n"
     "button PauseMenu.png\n"
     "wait 0.6\n"
     "screenshot pause-dialog\n"
     "button SettingsBtn.png\n"
     "wait 0.6\n"
     "screenshot settings-dialog\n"
     "button BackButton.png\n"
     "wait 0.6\n"
     "button LevelCompleteMenuBtn.png\n"
     "half-way cross-fade-to-the-main-menu\n"},
    {"LevelEnd", Start::PlayToTheEnd,
     "half-way shrink-grow-to-the-level-end\n"
     "wait 2\n"
     "screenshot level-complete\n"},
    {"Editor", Start::Editor,
     "wait 0.5\n"
     "tap 480 380\n"
     "wait 0.3\n"
     "screenshot editor\n"
     "button save.png\n"
     "half-way zoom-flip-to-the-main-menu\n"},
    {"CategorySelection", Start::Categories,
     "wait 0.5\n"
     "screenshot categories\n"},
};

const char* const kGpuRenderers[] = {"opengl", "opengles2"};

// Every case drawn by every GPU renderer.
template <class Case>
struct OnRenderer {
    Case drawing;
    const char* renderer;
};
template <class Case, size_t N>
std::vector<OnRenderer<Case>> onEveryRenderer(const Case (&cases)[N]) {
    std::vector<OnRenderer<Case>> crossed;
    for (const Case& c : cases) {
        for (const char* renderer : kGpuRenderers)
            crossed.push_back({c, renderer});
    }
    return crossed;
}
using ParityCase = OnRenderer<Flow>;

// How many lines of the script run `command`.
size_t commandCount(const std::string& script, const std::string& command) {
    const engine::Script parsed = engine::Script::parse(script, "flow");
    return std::count_if(parsed.lines().begin(), parsed.lines().end(),
                         [&](const engine::Script::Line& line) { return line.command == command; });
}

// The frames of a script's screenshot lines, in order.
std::vector<std::string> frameNames(const std::string& script) {
    std::vector<std::string> names;
    const engine::Script parsed = engine::Script::parse(script, "flow");
    for (const engine::Script::Line& line : parsed.lines()) {
        if ((line.command == "screenshot" || line.command == "half-way") && !line.args.empty())
            names.push_back(line.args[0]);
    }
    return names;
}

class RendererParityTest : public testsupport::PlayFixture,
                           public ::testing::WithParamInterface<ParityCase> {
protected:
    // Each renderer boots the game in a run of its own, on a display of the test's own.
    void SetUp() override {
        display.emplace();
        ASSERT_TRUE(display->ready()) << display->error();
    }
    // The game lets go of the display before it goes.
    void TearDown() override {
        shutDownGame();
        display.reset();
    }

    // Plays the flow drawn by `renderer`; its frames land in a folder of their own, in the
    // case's folder.
    fs::path play(const Flow& flow, const std::string& renderer) {
        const fs::path folder = fs::path("test-screenshots") / "parity" /
                                (std::string(flow.name) + "-" + GetParam().renderer) / renderer;
        fs::remove_all(folder);
        fs::create_directories(folder);
        shutDownGame();
        engine::Harness::Options options;
        options.renderer = renderer;
        bootGame(options, folder.string());
        if (HasFatalFailure())
            return folder;
        addFlowCommands(folder);
        start(flow.start, folder);
        if (HasFatalFailure())
            return folder;
        run(flow.script);
        return folder;
    }

    // Takes the game to where the flow starts; `folder` is the run's own.
    void start(Start where, const fs::path& folder) {
        GameManager* gm = GameManager::instance();
        switch (where) {
            case Start::Launch:
                return;
            case Start::PlayWord:
                startPlay(1, 0, 1);
                return;
            case Start::PlayToTheEnd: {
                startPlay(2, 0, 0);
                run("wait 5");
                const size_t items =
                    gm->selectedLevel.findList.size() + gm->selectedLevel.waitingItems.size();
                std::string finds;
                for (size_t i = 0; i < items; ++i)
                    finds += "find 0\nwait 0.3\n";
                run(finds);
                return;
            }
            case Start::Editor:
                // The save writes the layout into a copy of the resources.
                engine::FileUtils::instance().mapSearchPath(AppDelegate::kResourceSearchPath,
                                                            editableResources(folder).string());
                gm->LoadCategoryListFromFile();
                gm->SetSelectedCategory(0);
                gm->SetSelectedLevelIndex(3);
                engine::Stage::instance()->replaceScene(LevelEditor::createScene());
                harness->runFrame();
                return;
            case Start::Categories:
                gm->LoadCategoryListFromFile();
                engine::Stage::instance()->replaceScene(CategorySelectionScene::createScene());
                harness->runFrame();
                return;
        }
    }

    // The shipped resources, hard-linked into a folder of the run's own.
    static fs::path editableResources(const fs::path& folder) {
        const fs::path copy = fs::absolute(folder / "resources");
        fs::remove_all(copy);
        copyTree(resourceFolder(), copy);
        return copy;
    }

    // half-way NAME, button PICTURE, reset-device, reset-targets.
    void addFlowCommands(const fs::path& folder) {
        engine::Harness* h = harness.get();
        runner->addCommand(
            "half-way",
            {1, 1, 0, [h, folder](const engine::Script::Line& line, std::string* error) {
                 for (int frame = 0; frame < 180; ++frame) {
                     auto* transition = dynamic_cast<engine::Transition*>(
                         engine::Stage::instance()->runningScene());
                     if (transition && transition->progress() >= 0.5f)
                         return h->screenshot((folder / (line.args[0] + ".png")).string(), error);
                     h->runFrame();
                 }
                 *error = "no transition got half-way within 3 s";
                 return false;
             }});
        runner->addCommand("button",
                           {1, 1, 0, [h](const engine::Script::Line& line, std::string* error) {
                                engine::ImageMenuItem* button = ButtonFinder::find(
                                    engine::Stage::instance()->runningScene(), line.args[0]);
                                if (!button) {
                                    *error = "no button shows " + line.args[0];
                                    return false;
                                }
                                h->tap(ButtonFinder::middle(*button));
                                return true;
                            }});
        for (const auto& [name, type] : {std::pair{"reset-device", SDL_RENDER_DEVICE_RESET},
                                         std::pair{"reset-targets", SDL_RENDER_TARGETS_RESET}}) {
            runner->addCommand(name, {0, 0, 0, [type](const engine::Script::Line&, std::string*) {
                                          SDL_Event event{};
                                          event.type = type;
                                          SDL_PushEvent(&event);
                                          return true;
                                      }});
        }
    }

    std::optional<testsupport::XvfbDisplay> display;

    size_t loggedResets() const {
        size_t n = 0;
        for (const auto& e : harness->events().eventsOfKind("log"))
            n += e.text("text").find("renderer was reset") != std::string::npos;
        return n;
    }
};

std::optional<engine::Image> load(const fs::path& path) {
    std::string error;
    return engine::ImageFile::load(path.string(), &error);
}

TEST_P(RendererParityTest, DrawsTheFramesTheSoftwareRendererDraws) {
    const ParityCase& c = GetParam();

    const fs::path software = play(c.drawing, "software");
    ASSERT_FALSE(HasFatalFailure());
    const fs::path gpu = play(c.drawing, c.renderer);
    ASSERT_FALSE(HasFatalFailure());
    const std::string script = c.drawing.script;
    EXPECT_EQ(loggedResets(), commandCount(script, "reset-device"))
        << "each device reset makes the renderer and its textures again, once";

    for (const std::string& name : frameNames(script)) {
        const auto expected = load(software / (name + ".png"));
        const auto drawn = load(gpu / (name + ".png"));
        ASSERT_TRUE(expected && drawn) << name << ": both renderers must have drawn the frame";
        const FrameDifference d = FrameDifference::between(*expected, *drawn);
        EXPECT_TRUE(d.sameSize && d.unmatchedShare() <= kMostUnmatchedShare &&
                    d.worstBlock <= kMostUnmatchedInABlock)
            << c.renderer << " drew " << name << " unlike the software renderer: " << d.describe()
            << " (at most " << 100 * kMostUnmatchedShare << " % and " << kMostUnmatchedInABlock
            << " in a block allowed; see " << (gpu / (name + ".png")) << ")";
    }
}

// A picture drawn through the device alone, straight or through render targets.
struct DrawCase {
    const char* name;
    const char* picture;  // in the shipped resources
    uint8_t opacity;      // of every draw
    int targets;          // drawn into this many render targets in turn, the last onto the screen
};

const DrawCase kDrawCases[] = {
    {"AnOpaquePictureAtHalfOpacity", "ChooseMode.jpg", 128, 0},
    {"APictureWithAlphaAtAQuarter", "PlayButton.png", 64, 0},
    {"AnOpaquePictureThroughARenderTarget", "LevelSelection.jpg", 255, 1},
    {"ARenderTargetIntoARenderTarget", "PlayButton.png", 255, 2},
    {"ARenderTargetIntoARenderTargetBelowFullOpacity", "MainBackground.jpg", 200, 2},
};

using DrawParityCase = OnRenderer<DrawCase>;

class RendererDrawParityTest : public ::testing::TestWithParam<DrawParityCase> {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    // The frame `renderer` draws of the case; empty with a failure when it cannot.
    static engine::Image drawn(const std::string& renderer, const DrawCase& c) {
        std::string error;
        auto window = engine::HeadlessWindow::open("parity", kWidth, kHeight, renderer, &error);
        EXPECT_NE(window, nullptr) << renderer << ": " << error;
        if (!window)
            return {};
        engine::RenderDevice& device = window->device();
        std::ifstream in(fs::path(GLIMMER_SOURCE_DIR) / "Resources" / c.picture, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        auto picture = device.decodeTexture(bytes, &error);
        EXPECT_NE(picture, nullptr) << c.picture << ": " << error;
        if (!picture)
            return {};
        std::vector<std::unique_ptr<engine::RenderTarget>> targets;
        for (int i = 0; i < c.targets; ++i)
            targets.push_back(device.createRenderTarget(kWidth, kHeight));
        device.beginFrame();
        const engine::DeviceTexture* source = picture.get();
        for (const auto& target : targets) {
            device.setTarget(target.get());
            device.clear({20, 40, 60, 255});
            drawQuad(device, *source, c.opacity);
            source = target.get();
        }
        device.setTarget(nullptr);
        device.clear({200, 180, 40, 255});
        drawQuad(device, *source, c.opacity);
        return device.readPixels();
    }

    // `texture` whole, a little inside the frame, at `opacity`.
    static void drawQuad(engine::RenderDevice& device, const engine::DeviceTexture& texture,
                         uint8_t opacity) {
        const float x0 = 12, y0 = 9, x1 = kWidth - 12, y1 = kHeight - 9;
        const engine::Vertex corners[4] = {{x0, y1, 255, 255, 255, opacity, 0, 1},
                                           {x1, y1, 255, 255, 255, opacity, 1, 1},
                                           {x0, y0, 255, 255, 255, opacity, 0, 0},
                                           {x1, y0, 255, 255, 255, opacity, 1, 0}};
        const int indices[6] = {0, 1, 2, 1, 3, 2};
        device.drawTriangles(&texture, engine::BlendMode::Normal, corners, indices);
    }

    testsupport::XvfbDisplay display;
};

TEST_P(RendererDrawParityTest, DrawsWhatTheSoftwareRendererDraws) {
    ASSERT_TRUE(display.ready()) << display.error();
    const DrawParityCase& c = GetParam();
    const engine::Image expected = drawn("software", c.drawing);
    const engine::Image image = drawn(c.renderer, c.drawing);
    const FrameDifference d = FrameDifference::between(expected, image);
    EXPECT_TRUE(d.sameSize && d.unmatchedShare() <= kMostUnmatchedShare &&
                d.worstBlock <= kMostUnmatchedInABlock)
        << c.renderer << " drew " << c.drawing.name
        << " unlike the software renderer: " << d.describe();
}

INSTANTIATE_TEST_SUITE_P(Pictures, RendererDrawParityTest,
                         ::testing::ValuesIn(onEveryRenderer(kDrawCases)),
                         [](const ::testing::TestParamInfo<DrawParityCase>& drawn) {
                             return std::string(drawn.param.drawing.name) + "_" +
                                    drawn.param.renderer;
                         });

INSTANTIATE_TEST_SUITE_P(EveryScreenAndTransition, RendererParityTest,
                         ::testing::ValuesIn(onEveryRenderer(kFlows)),
                         [](const ::testing::TestParamInfo<ParityCase>& played) {
                             return std::string(played.param.drawing.name) + "_" +
                                    played.param.renderer;
                         });

}  // namespace
