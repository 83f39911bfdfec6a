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

TEST_F(ZoomDispatchTest, TheNodeDrawnLastHearsFirstAndAUsedGestureGoesNoFurther) {
    Scene* scene = runScene(Scene::create());
    Node* back = Node::create();
    Node* front = Node::create();
    Node* top = Node::create();
    scene->addChild(front, 5);
    scene->addChild(back, 1);
    scene->addChild(top, 9);
    listen(back, "back", true);
    listen(front, "front", true);
    listen(top, "top", false);
    const uint64_t usedBefore = Stage::instance()->zoomGesturesUsed();
    harness->wheel(Vec2(10, 10), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"top", "front"}));
    EXPECT_EQ(Stage::instance()->zoomGesturesUsed(), usedBefore + 1);

    heard.clear();
    front->removeFromParent();
    harness->wheel(Vec2(10, 10), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"top", "back"})) << "a removed node hears nothing";
}

TEST_F(ZoomDispatchTest, NoGestureReachesEitherSceneWhileTheyChangeHands) {
    Scene* first = runScene(Scene::create());
    listen(first, "first", true);
    Scene* second = Scene::create();
    listen(second, "second", true);
    Stage::instance()->replaceScene(FadeTransition::create(0.5f, second));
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
