#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fx/FadeTransition.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/ZoomGesture.h"
#include "engine/input/ZoomListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

// Zoom gestures reach the game through the stage's queue, as the platforms and the finger
// tracker deliver them, and go to zoom listeners, the node drawn last first.
class ZoomDispatchTest : public testsupport::StageFixture {
protected:
    // Binds a listener to `node` that notes each gesture under `name` and uses it when `uses`.
    void listen(Node* node, const std::string& name, bool uses) {
        auto* listener = ZoomListener::create();
        listener->onZoom = [=, this](const ZoomGesture&) {
            heard.push_back(name);
            return uses;
        };
        Stage::instance()->eventDispatcher().addZoomListener(listener, node);
    }

    std::vector<std::string> heard;
};

TEST_F(ZoomDispatchTest, ARefusedGestureGoesOnBehindAndOnlyAUsedOneCounts) {
    Scene* scene = runScene(Scene::create());
    Node* picture = Node::create();
    Node* bar = Node::create();
    scene->addChild(bar, 9);
    scene->addChild(picture, 1);
    listen(bar, "bar", false);
    listen(picture, "picture", true);
    Stage* stage = Stage::instance();
    const uint64_t usedBefore = stage->zoomGesturesUsed();
    harness->wheel(Vec2(10, 10), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"bar", "picture"}));
    EXPECT_EQ(stage->zoomGesturesUsed(), usedBefore + 1) << "the picture used the turn";

    picture->removeFromParent();
    harness->wheel(Vec2(10, 10), 1);
    EXPECT_EQ(stage->zoomGesturesUsed(), usedBefore + 1) << "nobody used the second turn";
}

TEST_F(ZoomDispatchTest, NoGestureReachesEitherSceneWhileTheyChangeHands) {
    auto hearing = [this](const char* name) {
        Scene* scene = Scene::create();
        listen(scene, name, true);
        return scene;
    };
    runScene(hearing("first"));
    Stage::instance()->replaceScene(FadeTransition::create(0.5f, hearing("second")));
    harness->runFrame();
    harness->wheel(Vec2(10, 10), 1);
    harness->pinch(Vec2(100, 100), Vec2(100, 100), 50, 100, 0.1);
    EXPECT_TRUE(heard.empty()) << heard.front();
    harness->advance(1);
    harness->wheel(Vec2(10, 10), -1);
    EXPECT_EQ(heard, (std::vector<std::string>{"second"}));
}

}  // namespace
}  // namespace engine
