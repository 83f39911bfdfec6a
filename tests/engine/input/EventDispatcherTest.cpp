/*
 * Checks how touches travel from the dispatcher to listeners bound to scene nodes: in which order
 * they are offered, who keeps hearing them and in which coordinates. Most tests build a small node
 * tree, bind noting listeners through listen(), let the harness make a touch and compare the
 * phases noted in `heard` with the expected sequence.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

class EventDispatcherTest : public testsupport::StageFixture {
protected:
    // Binds a listener to `node` that notes every phase it hears under `name`.
    TouchListener* listen(Node* node, const std::string& name, bool claims, bool swallows) {
        // The callbacks copy name and claims, because the listener outlives this call. They reach
        // `heard` through this, so the fixture must still exist whenever a touch is delivered.
        auto* listener = TouchListener::create();
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [=, this](Touch*) {
            heard.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [=, this](Touch*) { heard.push_back(name + " moved"); };
        listener->onTouchEnded = [=, this](Touch*) { heard.push_back(name + " ended"); };
        listener->onTouchCancelled = [=, this](Touch*) { heard.push_back(name + " cancelled"); };
        Stage::instance()->eventDispatcher().addListener(listener, node);
        return listener;
    }

    std::vector<std::string> heard;
};

// Drawing goes back (1), then behindParent (-1 under its parent), front (5) and frontChild;
// touches are offered in exactly the reverse order. Nodes are added and listeners bound in other
// orders, so neither can explain the result. No listener claims the touch, so all four are asked.
TEST_F(EventDispatcherTest, TheNodeDrawnLaterIsOfferedTheTouchFirst) {
    Scene* scene = runScene(Scene::create());
    Node* back = Node::create();
    Node* front = Node::create();
    Node* frontChild = Node::create();
    Node* behindParent = Node::create();
    scene->addChild(front, 5);
    scene->addChild(back, 1);
    front->addChild(frontChild);
    front->addChild(behindParent, -1);
    listen(back, "back", false, false);
    listen(front, "front", false, false);
    listen(frontChild, "frontChild", false, false);
    listen(behindParent, "behindParent", false, false);
    harness->press(Vec2(1, 1));
    EXPECT_EQ(heard, (std::vector<std::string>{"frontChild began", "front began",
                                               "behindParent began", "back began"}));
}

// With equal z order the node added later is in front. The back listener would claim the touch as
// well, so its silence comes from the swallowing alone.
TEST_F(EventDispatcherTest, ASwallowingClaimHidesTheTouchFromListenersBehind) {
    Scene* scene = runScene(Scene::create());
    Node* back = Node::create();
    Node* front = Node::create();
    scene->addChild(back);
    scene->addChild(front);
    listen(back, "back", true, false);
    listen(front, "front", true, true);
    harness->tap(Vec2(1, 1));
    EXPECT_EQ(heard, (std::vector<std::string>{"front began", "front ended"}));
}

// Here b is asked first and declines, which ends its part in the touch but still lets a have it.
// The drag lasts 1/60 s and yields a single move.
TEST_F(EventDispatcherTest, OnlyClaimersHearMovesAndTheEnd) {
    Scene* scene = runScene(Scene::create());
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    listen(a, "a", true, false);
    listen(b, "b", false, false);
    harness->drag(Vec2(1, 1), Vec2(5, 5), 1.0 / 60);
    EXPECT_EQ(heard, (std::vector<std::string>{"b began", "a began", "a moved", "a ended"}));
}

// The listener is registered and would claim the touch, but its node was never added to the
// running scene.
TEST_F(EventDispatcherTest, NodesOffTheStageHearNothing) {
    runScene(Scene::create());
    Node* loose = Node::create();
    listen(loose, "loose", true, true);
    harness->tap(Vec2(1, 1));
    EXPECT_THAT(heard, ::testing::IsEmpty());
}

TEST_F(EventDispatcherTest, ADestroyedNodeTakesItsListenersAlong) {
    Scene* scene = runScene(Scene::create());
    Node* node = Node::create();
    scene->addChild(node);
    listen(node, "node", true, true);
    // Taken after listen(), so the expected drop of one is this node's listener, whatever else is
    // registered.
    const size_t before = Stage::instance()->eventDispatcher().listenerCount();
    scene->removeChild(node);
    harness->runFrame();  // drains the pool that held the last reference
    EXPECT_EQ(Stage::instance()->eventDispatcher().listenerCount(), before - 1);
    harness->tap(Vec2(1, 1));
    EXPECT_THAT(heard, ::testing::IsEmpty());
}

TEST_F(EventDispatcherTest, TouchesGiveDesignAndViewCoordinates) {
    Scene* scene = runScene(Scene::create());
    // The callback below writes to these locals by reference, so the touch has to happen before
    // the test body ends.
    Vec2 location, inView;
    auto* listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch* t) {
        location = t->location();
        inView = t->locationInView();
        return true;
    };
    Stage::instance()->eventDispatcher().addListener(listener, scene);
    harness->press(Vec2(100, 40));
    EXPECT_EQ(location, Vec2(100, 40));
    // The view's y runs down from the top: 640 - 40 = 600, while x stays the same.
    EXPECT_EQ(inView, Vec2(100, 600));
}

}  // namespace
}  // namespace engine
