/*
 * Checks the order of work within a frame, the deferral of scene changes, the pausing of the loop
 * and the mapping from design units to pixels. LoggingScene writes its enter, exit, draw and
 * destruction into a vector that the test shares with its callbacks, so one list shows how their
 * calls interleave. Frames pass as a test drives the harness, which ties the expectations to exact
 * points in the frame sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

// A scene that notes its stage life and its drawing into a shared log.
class LoggingScene : public Scene {
public:
    // Hands the first reference to the autorelease pool after init(), so the caller must pass the
    // scene to the stage or retain it before the pool drains. The log pointer is used again in the
    // destructor, so the vector has to outlive the scene.
    static LoggingScene* create(std::string name, std::vector<std::string>* log) {
        auto* scene = new LoggingScene(std::move(name), log);
        scene->init();
        scene->autorelease();
        return scene;
    }
    ~LoggingScene() override { log_->push_back(name_ + " destroyed"); }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name_ + " enter");
    }
    void onExit() override {
        Scene::onExit();
        log_->push_back(name_ + " exit");
    }
    void draw(RenderQueue&, const Affine&) override { log_->push_back(name_ + " draw"); }

private:
    LoggingScene(std::string name, std::vector<std::string>* log)
        : name_(std::move(name)), log_(log) {}
    std::string name_;
    std::vector<std::string>* log_;
};

class StageTest : public testsupport::StageFixture {
protected:
    // Outlives the scenes, which the fixture tears down after the test body.
    std::vector<std::string> log;
};

TEST_F(StageTest, OneFrameRunsTouchesThenTimersThenActionsThenSceneChangeThenDraw) {
    auto* first = LoggingScene::create("first", &log);
    runScene(first);
    // Drops the lines written while the first scene was entered, leaving the list to the frame
    // under test.
    log.clear();

    auto* listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch*) {
        log.push_back("touch");
        return true;
    };
    Stage::instance()->eventDispatcher().addListener(listener, first);
    first->scheduleOnce([&](float) { log.push_back("timer"); }, 0, "once");
    first->runAction(CallFunc::create([&] {
        log.push_back("action");
        // Called in the middle of a frame, yet "first exit" comes after "action": the swap waits
        // until the actions have run. It still precedes drawing, so the new scene is drawn and the
        // old one is not.
        Stage::instance()->replaceScene(LoggingScene::create("second", &log));
    }));
    harness->press(Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"touch", "timer", "action", "first exit",
                                             "second enter", "first destroyed", "second draw"}));
}

TEST_F(StageTest, ASceneChangeTakesEffectAtTheNextFrame) {
    auto* first = LoggingScene::create("first", &log);
    Stage::instance()->runWithScene(first);
    EXPECT_EQ(Stage::instance()->runningScene(), nullptr);
    harness->runFrame();
    EXPECT_EQ(Stage::instance()->runningScene(), first);

    auto* second = LoggingScene::create("second", &log);
    Stage::instance()->replaceScene(second);
    EXPECT_EQ(Stage::instance()->runningScene(), first);
    EXPECT_FALSE(second->isRunning());
    harness->runFrame();
    EXPECT_EQ(Stage::instance()->runningScene(), second);
    EXPECT_TRUE(second->isRunning());
}

TEST_F(StageTest, AStoppedAnimationLoopRunsNoCallbacksActionsOrDrawing) {
    auto* scene = LoggingScene::create("scene", &log);
    runScene(scene);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0, "every frame");
    harness->advance(0.1);
    const int before = ticks;
    EXPECT_GT(before, 0);

    Stage::instance()->stopAnimation();
    log.clear();
    harness->advance(1.0);
    EXPECT_EQ(ticks, before);
    EXPECT_TRUE(log.empty()) << "nothing drawn";

    Stage::instance()->startAnimation();
    harness->advance(0.1);
    EXPECT_GT(ticks, before);
}

TEST_F(StageTest, ShowAllKeepsTheDesignAreaWholeInAnyWindow) {
    View* view = Stage::instance()->view();
    // The headless view is 960 x 640 pixels: design units map one to one, y flipped.
    EXPECT_EQ(view->designToPixels().apply(Vec2(0, 0)), Vec2(0, 640));
    EXPECT_EQ(view->designToPixels().apply(Vec2(960, 640)), Vec2(960, 0));
    EXPECT_EQ(Stage::instance()->windowSize(), Size(960, 640));
}

TEST(ViewMappingTest, ShowAllLetterboxesAWiderWindow) {
    // A 1920 x 800 window: scale 1.25, bars of 360 pixels left and right.
    Log::setStderrEnabled(false);
    Harness::Options options;
    options.width = 1920;
    options.height = 800;
    Harness harness(options);
    auto view = View::create("wide");
    // The scale is the smaller of 1920 / 960 = 2 and 800 / 640 = 1.25, so the height is filled and
    // the width takes 1200 pixels.
    view->setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
    const Vec2 lowerLeft = view->designToPixels().apply(Vec2(0, 0));
    const Vec2 upperRight = view->designToPixels().apply(Vec2(960, 640));
    EXPECT_FLOAT_EQ(lowerLeft.x, 360);
    EXPECT_FLOAT_EQ(lowerLeft.y, 800);
    EXPECT_FLOAT_EQ(upperRight.x, 1560);
    EXPECT_FLOAT_EQ(upperRight.y, 0);
    // Undoes the bars and the flip: (960 - 360) / 1.25 = 480 and (800 - 400) / 1.25 = 320.
    const Vec2 centre = view->pixelsToDesign(Vec2(960, 400));
    EXPECT_NEAR(centre.x, 480, 1e-3);
    EXPECT_NEAR(centre.y, 320, 1e-3);
    // The switch is static and would stay off for tests that follow in the same process.
    Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace engine
