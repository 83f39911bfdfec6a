/*
 * Boots the real game on the headless harness and checks the view, the first scene and its
 * picture, the pause in the background, saving, and play from a script. The fixture launches a new
 * game for each test and shuts it down afterwards; in between, time moves when a test advances the
 * harness or runs a script on it. Results are read from the Stage, the event log and files on
 * disk. The Stage, file and store objects are shared instances, so what a test changes in them can
 * reach the next one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "AppDelegate.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/FileWriter.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/ImageFile.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Script.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/View.h"
#include "tests/support/GameBoot.h"

namespace {

// Launches the real game headless, with the search entry mapped onto the
// project's resources as the desktop does for --resources.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = testsupport::GameBoot::boot(app, testsupport::GameBoot::projectResources());
        ASSERT_NE(harness, nullptr) << "the game must launch";
    }
    void TearDown() override { testsupport::GameBoot::shutDown(harness); }

    AppDelegate app;
    std::unique_ptr<engine::Harness> harness;
};

TEST_F(LaunchTest, SetsUpTheViewAndTheSearchPathAndRunsTheSplashFirst) {
    auto* stage = engine::Stage::instance();
    ASSERT_NE(stage->view(), nullptr);
    EXPECT_EQ(stage->view()->designResolutionSize(), engine::Size(960, 640));
    EXPECT_EQ(stage->view()->resolutionPolicy(), engine::ResolutionPolicy::ShowAll);
    EXPECT_FALSE(stage->isDisplayingStats());
    EXPECT_DOUBLE_EQ(stage->animationInterval(), 1.0 / 60);
    // The list holds the game's own relative entry; the mapping onto the project's folder does not
    // show here.
    EXPECT_EQ(engine::FileUtils::instance().searchPaths(),
              std::vector<std::string>{"../../Resources"});

    harness->advance(0.2);
    const auto& events = harness->events().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].kind, "scene");
    EXPECT_EQ(events[0].text("name"), "SplashScreen");
    EXPECT_EQ(events[0].t, 0);
}

TEST_F(LaunchTest, TheSplashPictureCoversTheWholeScreen) {
    harness->advance(0.2);
    std::filesystem::create_directories("test-screenshots");
    const std::string path = "test-screenshots/launch-splash.png";
    std::string error;
    ASSERT_TRUE(harness->screenshot(path, &error)) << error;
    auto shot = engine::ImageFile::load(path, &error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->width, 960);
    EXPECT_EQ(shot->height, 640);
    auto splash = engine::ImageFile::load(
        std::string(GLIMMER_SOURCE_DIR) + "/Resources/SplashScreen.jpg", &error);
    ASSERT_TRUE(splash) << error;
    // Corners and centre show the picture, not the black clear colour.
    for (auto [x, y] : {std::pair{2, 2}, {957, 2}, {2, 637}, {957, 637}, {480, 320}}) {
        const uint8_t* p = shot->pixel(x, y);
        // Scales the screen point to the picture's own size: in a picture of 1920 x 1280, the
        // centre (480, 320) would be read at (960, 640). The margin of 40 per colour channel
        // allows for the resampling between the two.
        const uint8_t* q = splash->pixel(x * splash->width / 960, y * splash->height / 640);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[c], q[c], 40) << x << "," << y;
    }
}

TEST_F(LaunchTest, GoingToTheBackgroundStopsTheFramesAndComingBackResumesThem) {
    harness->advance(0.5);
    const auto frames = engine::Stage::instance()->frameCount();
    harness->enterBackground();
    harness->advance(2.0);
    EXPECT_EQ(engine::Stage::instance()->frameCount(), frames);
    harness->enterForeground();
    harness->advance(0.5);
    // Half a second at 60 frames per second is 30 frames; the 2 s in the background add none. The
    // wall clock counts the whole 0.5 + 2.0 + 0.5 = 3 s.
    EXPECT_EQ(engine::Stage::instance()->frameCount(), frames + 30);
    // The wall clock moved on in the background too.
    EXPECT_EQ(engine::Stage::instance()->wallClockSeconds(),
              static_cast<long>(engine::HeadlessPlatform::kDefaultEpoch) + 3);
}

TEST_F(LaunchTest, WhatWasSavedIsOnDiskOnceTheGameIsHidden) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("launch-store-" + std::to_string(::getpid()));
    auto& store = engine::KeyValueStore::instance();
    store.setFilePath((data / "store.plist").string());
    store.setInteger("H1", 3);
    harness->enterBackground();  // no frame runs between the two
    EXPECT_TRUE(engine::FileWriter::instance().idle());
    EXPECT_TRUE(std::filesystem::exists(data / "store.plist"));
    // The store is shared by the whole process, so it is reset before its folder goes; otherwise
    // H1 could carry over into a later test.
    store.reset();
    std::filesystem::remove_all(data);
}

TEST_F(LaunchTest, AScriptDrivesTheGameAndWritesAScreenshot) {
    engine::ScriptRunner runner(*harness, "test-screenshots");
    std::filesystem::create_directories("test-screenshots");
    std::string error;
    ASSERT_TRUE(
        runner.run(engine::Script::parse("wait 0.2\nscreenshot launch-script\n", "s"), &error))
        << error;
    EXPECT_TRUE(std::filesystem::exists("test-screenshots/launch-script.png"));
    // The script has no quit line of its own, yet the log ends with a quit event once the run is
    // over.
    EXPECT_EQ(harness->events().events().back().kind, "quit");
}

}  // namespace
