#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppDelegate.h"
#include "DesktopHost.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Script.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/ui/ScrollView.h"
#include "GameManager.h"
#include "GameScene.h"
#include "GameScriptCommands.h"
#include "HudLayer.h"
#include "LevelEndScene.h"
#include "tests/support/GameBoot.h"

namespace testsupport {

// The real game booted headless on the project's resources, with a desktop
// host that only notes share pages, ready to start plays as the menus would.
class PlayFixture : public ::testing::Test {
protected:
    // SetUp boots on a harness of `bootOptions`.
    explicit PlayFixture(engine::Harness::Options bootOptions = engine::Harness::Options())
        : bootOptions_(std::move(bootOptions)) {}

    // Frames of 120 x 80 pixels, the design screen's 3:2: every frame is drawn as on the full
    // surface, in a sixty-fourth of the pixels, and the touches, the layout and the game's
    // decisions are the same. For the tests that read no pixels.
    static engine::Harness::Options smallSurface() {
        engine::Harness::Options options;
        options.width = 120;
        options.height = 80;
        return options;
    }

    void SetUp() override { bootGame(bootOptions_); }
    void TearDown() override { shutDownGame(); }

    // Boots the game on a fresh harness (over the project's resources), as SetUp does; the
    // script's screenshots go to `screenshots`.
    void bootGame(const engine::Harness::Options& options = engine::Harness::Options(),
                  const std::string& screenshots = outputFolder()) {
        engine::HostBridge::setCurrent(&host);
        harness = GameBoot::boot(app, resourceFolder(), options);
        ASSERT_NE(harness, nullptr) << "the game must launch";
        runner = std::make_unique<engine::ScriptRunner>(*harness, screenshots);
        addGameScriptCommands(*runner, *harness);
    }
    // Shuts the game down, as TearDown does.
    void shutDownGame() {
        runner.reset();
        GameBoot::shutDown(harness);
        engine::HostBridge::setCurrent(nullptr);
    }

    // The project's Resources/, or the folder GLIMMER_TEST_RESOURCES names
    // (a snapshot, while the content pipeline rewrites the real one).
    static std::string resourceFolder() {
        const char* folder = std::getenv("GLIMMER_TEST_RESOURCES");
        return folder && *folder ? folder : GameBoot::projectResources();
    }

    // Starts a play of a level of category 0 as the level selection, the
    // difficulty and the mode screens would, and runs until it is on the stage.
    void startPlay(int level, int difficulty, int mode) {
        GameManager* gm = GameManager::instance();
        gm->LoadCategoryListFromFile();
        ASSERT_FALSE(gm->categories.empty()) << "the shipped catalogue must load";
        gm->SetSelectedCategory(0);
        gm->SetSelectedLevelIndex(level);
        gm->difficulty = difficulty;
        gm->findDivisor = difficulty == 0 ? 1.0f : 2.0f;
        gm->mode = mode;
        engine::Stage::instance()->replaceScene(GameScene::createScene());
        harness->runFrame();
        ASSERT_NE(playLayer(), nullptr);
        ASSERT_FALSE(gm->selectedLevel.itemList.empty()) << "the level must have items";
    }

    // Runs script lines (the game's own commands included).
    void run(const std::string& script) {
        std::string error;
        ASSERT_TRUE(runner->run(engine::Script::parse(script, "test"), &error)) << error;
    }

    // A copy of the folder `from` at `to`: hard links where the file system allows (quick),
    // copies elsewhere. A file the game writes over (by renaming) leaves `from` as it was.
    static void copyTree(const std::filesystem::path& from, const std::filesystem::path& to) {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::recursive_directory_iterator(from)) {
            const fs::path target = to / fs::relative(entry.path(), from);
            if (entry.is_directory()) {
                fs::create_directories(target);
                continue;
            }
            fs::create_directories(target.parent_path());
            std::error_code error;
            fs::create_hard_link(entry.path(), target, error);
            if (error)
                fs::copy_file(entry.path(), target);
        }
    }

    static std::string outputFolder() {
        std::filesystem::create_directories("test-screenshots");
        return "test-screenshots";
    }
    void screenshot(const std::string& name) { run("screenshot " + name); }

    engine::Scene* runningScene() const { return engine::Stage::instance()->runningScene(); }
    std::string runningSceneName() const { return engine::Harness::sceneName(runningScene()); }

    GameScene* playLayer() const {
        engine::Scene* scene = runningScene();
        if (!scene || scene->children().empty())
            return nullptr;
        auto* view = dynamic_cast<engine::ScrollView*>(scene->children().front());
        if (!view)
            return nullptr;
        for (engine::Node* child : view->container()->children()) {
            if (auto* layer = dynamic_cast<GameScene*>(child))
                return layer;
        }
        return nullptr;
    }
    // The level end layer of `scene`, or null.
    static LevelEndScene* levelEnd(engine::Scene* scene) {
        for (engine::Node* child : scene->children()) {
            if (auto* layer = dynamic_cast<LevelEndScene*>(child))
                return layer;
        }
        return nullptr;
    }
    HudLayer* hud() const {
        engine::Scene* scene = runningScene();
        for (engine::Node* child : scene->children()) {
            if (auto* layer = dynamic_cast<HudLayer*>(child))
                return layer;
        }
        return nullptr;
    }

    // Events of one kind whose field `key` reads `value`.
    size_t countEvents(const std::string& kind, const std::string& key,
                       const std::string& value) const {
        size_t n = 0;
        for (const auto& e : harness->events().eventsOfKind(kind))
            n += e.text(key) == value;
        return n;
    }

    engine::Harness::Options bootOptions_;
    AppDelegate app;
    std::vector<std::string> opened;
    DesktopHost host{[this](const std::string& url) { opened.push_back(url); }};
    std::unique_ptr<engine::Harness> harness;
    std::unique_ptr<engine::ScriptRunner> runner;
};

}  // namespace testsupport
