/*
 * Runs timed actions on a node in a live scene and checks when they fire, where they end and what
 * happens when they are stopped midway. The fixture puts the node into a running scene before a
 * test starts, and advancing the harness steps its actions frame by frame. The elastic easing
 * curve is tested on its own as a plain function of time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseElasticOut.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

class ActionTest : public testsupport::StageFixture {
protected:
    // The base SetUp() has to come first, as runScene() needs the fixture ready.
    void SetUp() override {
        StageFixture::SetUp();
        scene = runScene(Scene::create());
        node = Node::create();
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionTest, ASequenceCallsItsFunctionWhenItsDelayHasPassed) {
    std::vector<double> calledAt;
    double start = -1;
    // Started from inside a frame, as the game starts its actions.
    node->scheduleOnce(
        [&](float) {
            start = Stage::instance()->time();
            node->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] {
                                                  calledAt.push_back(Stage::instance()->time());
                                              })}));
        },
        0, "start");
    harness->advance(1.0);
    ASSERT_EQ(calledAt.size(), 1u);
    // The first step comes on the next frame, so the call lands on the frame
    // 0.5 s after the one that started it.
    EXPECT_NEAR(calledAt[0] - start, 0.5, 1e-6);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, EveryIntervalActionEndsExactlyOnItsTarget) {
    node->setPosition(10, 20);
    node->setScale(2);
    node->setOpacity(200);
    node->runAction(MoveTo::create(0.3f, Vec2(100, 50)));
    node->runAction(ScaleBy::create(0.4f, 1.5f, 0.5f));
    node->runAction(FadeOut::create(0.2f));
    // Halfway through the 0.3 s move the x position lies strictly between 10 and 100; after 0.65 s
    // in total even the 0.4 s scaling is over.
    harness->advance(0.15);
    EXPECT_GT(node->positionX(), 10);
    EXPECT_LT(node->positionX(), 100);
    harness->advance(0.5);
    EXPECT_EQ(node->position(), Vec2(100, 50));
    // 2 * 1.5 = 3 across and 2 * 0.5 = 1 up, because ScaleBy multiplies the scale found at its
    // start.
    EXPECT_FLOAT_EQ(node->scaleX(), 3);
    EXPECT_FLOAT_EQ(node->scaleY(), 1);
    EXPECT_EQ(node->opacity(), 0);
}

TEST_F(ActionTest, MoveByAndScaleToStartFromWhereTheNodeIsWhenTheyStart) {
    node->setPosition(5, 5);
    node->runAction(
        Sequence::create({MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(0, 10)),
                          ScaleTo::create(0.1f, 0.25f)}));
    harness->advance(0.5);
    // The second move adds to the result of the first: (5, 5) to (15, 5) to (15, 15).
    EXPECT_EQ(node->position(), Vec2(15, 15));
    EXPECT_FLOAT_EQ(node->scale(), 0.25f);
}

TEST(EaseElasticOutTest, StartsAtZeroOvershootsAndSettlesAtOne) {
    EXPECT_EQ(EaseElasticOut::ease(0, 0.3f), 0);
    EXPECT_EQ(EaseElasticOut::ease(1, 0.3f), 1);
    float peak = 0;
    for (int i = 1; i < 100; ++i)
        peak = std::max(peak, EaseElasticOut::ease(i / 100.0f, 0.3f));
    EXPECT_GT(peak, 1.0f);
    EXPECT_NEAR(EaseElasticOut::ease(0.99f, 0.3f), 1.0f, 0.01f);
}

TEST_F(ActionTest, StoppingAllActionsFromInsideASequenceIsSafe) {
    int after = 0;
    // The first function removes the sequence that is calling it, so the sequence must stop there
    // and not go on to its second function.
    node->runAction(Sequence::create({CallFunc::create([this] { node->stopAllActions(); }),
                                      CallFunc::create([&] { ++after; })}));
    harness->advance(0.1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine
