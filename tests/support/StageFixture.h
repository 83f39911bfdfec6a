#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "engine/testing/Harness.h"
#include "engine/View.h"

namespace testsupport {

// A headless stage with a 960 x 640 view and the project's Resources/ on the
// search path, for tests of nodes that draw or take touches. Each test gets a
// fresh stage; `harness` runs frames, touches and screenshots.
class StageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setStderrEnabled(false);
        harness = std::make_unique<engine::Harness>();
        auto& files = engine::FileUtils::instance();
        files.reset();
        files.setSearchPaths({std::string(GLIMMER_SOURCE_DIR) + "/Resources"});
        auto* stage = engine::Stage::instance();
        stage->setView(engine::View::create("test"));
        stage->view()->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
    }

    void TearDown() override {
        harness.reset();
        engine::FileUtils::instance().reset();
        engine::Log::setStderrEnabled(true);
    }

    // Runs `scene` as the stage's scene and runs one frame so it is on the stage.
    engine::Scene* runScene(engine::Scene* scene) {
        engine::Stage::instance()->runWithScene(scene);
        harness->runFrame();
        return scene;
    }

    // What the window shows now, rows from the top.
    static engine::Image frame() {
        return engine::Stage::instance()->view()->device().readPixels();
    }

    // A folder for screenshots of this test run (build tree).
    static std::string outputFolder() {
        std::filesystem::create_directories("test-screenshots");
        return "test-screenshots";
    }

    std::unique_ptr<engine::Harness> harness;
};

}  // namespace testsupport
