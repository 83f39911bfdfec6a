// The monkey over the real game: repeatable by seed, its sandbox keeps the
// shipped files as they are, and what it finds to press.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/io/FileUtils.h"
#include "engine/io/FileWriter.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Monkey.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/View.h"
#include "GameMonkey.h"
#include "tests/support/PlayFixture.h"

namespace {

// Reads the file as raw bytes, so two results are equal only if the files match exactly. A file
// that can't be opened gives an empty text.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's files and host as the play tests have them, without their
// harness: each monkey boots the game on harnesses of its own.
class MonkeyTest : public testsupport::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The runner goes before the harness, so it is not left behind once the harness is gone.
        runner.reset();
        harness.reset();
    }
    void TearDown() override {
        // The store is one instance for the whole process. It is reset so that what a test put
        // into it does not reach the next one.
        engine::KeyValueStore::instance().reset();
        PlayFixture::TearDown();
    }

    // Every draw call runs on the small surface; the software renderer only
    // fills fewer pixels.
    static engine::Monkey::Report monkeyRun(uint64_t seed, long events, int width = 120,
                                            int height = 80) {
        // Each call makes a monkey of its own, which is gone when the call returns, so two runs
        // with one seed start alike. The check below is an EXPECT because gtest's ASSERT macros
        // can't be used in a function that returns a value.
        GameMonkey monkey;
        EXPECT_TRUE(monkey.ready()) << monkey.problem();
        engine::Monkey::Options options;
        options.seed = seed;
        options.events = events;
        options.harness.width = width;
        options.harness.height = height;
        return monkey.run(options);
    }
};

TEST_F(MonkeyTest, TheSameSeedPlaysTheSameRun) {
    const engine::Monkey::Report first = monkeyRun(7, 400);
    const engine::Monkey::Report second = monkeyRun(7, 400);
    // Only the first report is asked for faults; the comparisons that follow hold the second run
    // to it.
    ASSERT_TRUE(first.clean()) << first.text();
    EXPECT_EQ(first.events, 400);
    EXPECT_EQ(first.trace, second.trace) << first.text() << second.text();
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.screenVisits, second.screenVisits);
    EXPECT_EQ(first.eventKinds, second.eventKinds);

    // Without this, a trace that ignored the seed would pass the comparisons above.
    const engine::Monkey::Report other = monkeyRun(8, 400);
    EXPECT_NE(first.trace, other.trace) << "another seed must play another run";
}

TEST_F(MonkeyTest, PinchesAndTurnsTheWheelOverThePlayAndSaysHowManyZoomed) {
    // A seed whose run reaches a play and pinches and turns the wheel there; the screens a
    // run meets change with the menus, so the seed may need choosing again when they do.
    const engine::Monkey::Report report = monkeyRun(13, 400);
    ASSERT_TRUE(report.clean()) << report.text();
    // Screens are matched by the start of their name, so an entry with more text after "GameScene"
    // counts as a play too.
    const bool played =
        std::any_of(report.screenFrames.begin(), report.screenFrames.end(),
                    [](const auto& screen) { return screen.first.starts_with("GameScene"); });
    // This stops the test early, since zooming can't be judged in a run that never reached a play.
    ASSERT_TRUE(played) << "the run must reach a play\n" << report.text();
    EXPECT_GT(report.eventKinds.count("pinch"), 0u) << report.text();
    EXPECT_GT(report.eventKinds.count("wheel"), 0u) << report.text();
    // The kinds above count the gestures sent, this one those the game acted on. The report's text
    // must give the same number.
    EXPECT_GT(report.zoomGesturesUsed, 0u) << "the play must have zoomed\n" << report.text();
    EXPECT_NE(report.text().find("zoom gestures the game used (pinch steps, wheel turns): " +
                                 std::to_string(report.zoomGesturesUsed)),
              std::string::npos)
        << report.text();
}

TEST_F(MonkeyTest, TheSurfaceSizeDoesNotChangeWhatThePlayerMeets) {
    // Touches and the game's decisions are in design units; only the pixels differ.
    const engine::Monkey::Report small = monkeyRun(3, 250, 120, 80);
    // Four times the small surface each way, so sixteen times the pixels. Both have the same
    // shape, 120 / 80 = 480 / 320 = 1.5, so the picture size is all that differs between the runs.
    const engine::Monkey::Report large = monkeyRun(3, 250, 480, 320);
    ASSERT_TRUE(small.clean()) << small.text();
    EXPECT_EQ(small.trace, large.trace) << small.text() << large.text();
}

TEST_F(MonkeyTest, TheSandboxKeepsTheShippedFilesAndTheStore) {
    const std::string catalogue = resourceFolder() + "/LevelListFile.plist";
    const std::string before = fileText(catalogue);
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("monkey-store-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    const std::string store = (data / "store.plist").string();
    auto& values = engine::KeyValueStore::instance();
    values.setFilePath(store);
    values.setInteger("player", 5);
    // The value has to be on disk before the file is read as the reference text.
    ASSERT_TRUE(values.flush());
    const std::string storeBefore = fileText(store);

    std::string sandbox;
    {
        // The inner scope is part of the test: when the monkey is destroyed at its end, the
        // sandbox must go, and the resource root and the store's path must be back. The checks
        // after the scope depend on that.
        GameMonkey monkey;
        ASSERT_TRUE(monkey.ready()) << monkey.problem();
        // Copied out because the path is still needed when the monkey is gone.
        sandbox = monkey.resourceFolder();
        EXPECT_NE(sandbox, resourceFolder());
        // Both sides are compared in normal form, so a different spelling of the same path does
        // not count as a difference.
        EXPECT_EQ(engine::FileUtils::instance().resourceRoot(),
                  std::filesystem::path(sandbox).lexically_normal().string());
        EXPECT_EQ(fileText(sandbox + "/LevelListFile.plist"), before);
        engine::Monkey::Options options;
        options.seed = 5;
        options.events = 150;
        options.harness.width = 120;
        options.harness.height = 80;
        EXPECT_TRUE(monkey.run(options).clean());
        EXPECT_NE(values.filePath(), store) << "the monkey plays with a store of its own";
    }
    EXPECT_FALSE(std::filesystem::exists(sandbox)) << "the sandbox must go with the monkey";
    EXPECT_EQ(engine::FileUtils::instance().resourceRoot(),
              std::filesystem::path(resourceFolder()).lexically_normal().string());
    EXPECT_EQ(fileText(catalogue), before);
    EXPECT_EQ(values.filePath(), store);
    EXPECT_EQ(values.getInteger("player"), 5);
    // Lets pending writes finish first. Otherwise a late write to the store could land after the
    // comparison and go unnoticed.
    engine::FileWriter::instance().waitUntilIdle();
    EXPECT_EQ(fileText(store), storeBefore);
    std::filesystem::remove_all(data);
}

TEST_F(MonkeyTest, ThePressablePointsAreTheEnabledVisibleControls) {
    // SetUp dropped the fixture's harness, so this test makes one, with a view whose design size
    // matches the area searched below.
    harness = std::make_unique<engine::Harness>();
    auto* stage = engine::Stage::instance();
    stage->setView(engine::View::create("test"));
    stage->view()->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);

    engine::Scene* scene = engine::Scene::create();
    auto item = [](float x, float y) {
        engine::MenuItem* it = engine::MenuItem::create();
        it->setContentSize(engine::Size(20, 10));
        it->setPosition(x, y);
        return it;
    };
    engine::MenuItem* shown = item(100, 100);
    engine::MenuItem* disabled = item(200, 100);
    disabled->setEnabled(false);
    engine::MenuItem* hidden = item(300, 100);
    hidden->setVisible(false);
    engine::MenuItem* outside = item(2000, 100);
    // Only the first item qualifies. The others each fail one condition: enabled, visible, or
    // within the 960 x 640 area, as x 2000 lies far beyond it.
    auto* menu = engine::Menu::create({shown, disabled, hidden, outside});
    menu->setPosition(10, 20);
    scene->addChild(menu);

    // The item itself is enabled and visible here; it is the disabled menu around it that rules it
    // out.
    auto* offMenu = engine::Menu::create({item(400, 100)});
    offMenu->setEnabled(false);
    scene->addChild(offMenu);

    // A control that sits directly in the scene, to show that the search is not limited to menus.
    auto* box = engine::CheckBox::create("", "", "", "", "");
    box->setContentSize(engine::Size(30, 30));
    box->setPosition(500, 300);
    scene->addChild(box);

    const auto points = engine::Monkey::pressablePoints(scene, engine::Size(960, 640));
    ASSERT_EQ(points.size(), 2u);
    // Points are in scene coordinates, so the menu's offset is added: 100 + 10 = 110 and 100 + 20
    // = 120. The check box has no such parent and keeps its own position. The order follows the
    // scene, menu first.
    EXPECT_FLOAT_EQ(points[0].x, 110);
    EXPECT_FLOAT_EQ(points[0].y, 120);
    EXPECT_FLOAT_EQ(points[1].x, 500);
    EXPECT_FLOAT_EQ(points[1].y, 300);
}

}  // namespace
