/*
 * Plays TouchGesture taps and drags on a live stage and checks what a touch listener hears.
 * SetUp() puts a listener on an empty scene that records phase, place and frame number in `heard`.
 * play() then alternates one gesture step, which queues input, with one frame, which delivers it.
 * The tests compare the recorded events with the gesture's points and timing.
 */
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
#include "TouchGesture.h"

namespace {

using engine::Vec2;

constexpr float kFrame = 1.0f / 60;

// What a listener on the scene hears, frame by frame.
struct Heard {
    std::string phase;
    Vec2 at;
    uint64_t frame;
};

class TouchGestureTest : public testsupport::StageFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, since the scene and the listener need its stage.
        StageFixture::SetUp();
        engine::Scene* scene = runScene(engine::Scene::create());
        auto* listener = engine::TouchListener::create();
        // Builds a handler for one phase. The inner lambda copies the `phase` pointer, which stays
        // valid because string literals are passed.
        auto note = [this](const char* phase) {
            return [this, phase](engine::Touch* touch) {
                heard.push_back(
                    {phase, touch->location(), engine::Stage::instance()->frameCount()});
            };
        };
        listener->onTouchBegan = [note](engine::Touch* touch) {
            note("began")(touch);
            return true;
        };
        listener->onTouchMoved = note("moved");
        listener->onTouchEnded = note("ended");
        engine::Stage::instance()->eventDispatcher().addListener(listener, scene);
    }

    // Steps the gesture once a frame, as the autoplay's per-frame callback
    // does, until the finger is up and the release has been delivered.
    int play(TouchGesture gesture) {
        int frames = 0;
        // The cap ends the loop for a gesture that never finishes; at 60 frames a second it allows
        // over 16 seconds.
        while (!gesture.isDone() && frames < 1000) {
            gesture.step(kFrame);
            harness->runFrame();
            ++frames;
        }
        harness->runFrame();
        return frames;
    }

    std::vector<Heard> heard;
};

TEST_F(TouchGestureTest, ATapGoesDownAndUpAtOnePointAfterItsHold) {
    const int frames = play(TouchGesture::tap(Vec2(100, 200), 0.09f));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].phase, "began");
    EXPECT_EQ(heard[1].phase, "ended");
    EXPECT_EQ(heard[0].at, Vec2(100, 200));
    EXPECT_EQ(heard[1].at, Vec2(100, 200));
    // Down in one frame, held for six frames (0.1 s, the first past 0.09 s), up in the next.
    EXPECT_EQ(frames, 7);
    // The press comes with the first of the 7 steps and the release with the last, so they are 7 -
    // 1 = 6 frames apart.
    EXPECT_EQ(heard[1].frame - heard[0].frame, 6u);
}

TEST_F(TouchGestureTest, ADragMovesEveryFrameAlongTheLineAndEndsWhereItWasSentTo) {
    const Vec2 from(480, 380), to(480, 140);
    play(TouchGesture::drag(from, to, 0.5f));
    ASSERT_GE(heard.size(), 30u) << "a move in each of the 30 frames of the drag";
    EXPECT_EQ(heard.front().phase, "began");
    EXPECT_EQ(heard.front().at, from);
    EXPECT_EQ(heard.back().phase, "ended");
    EXPECT_EQ(heard.back().at, to);
    EXPECT_EQ(heard.back().frame, heard[heard.size() - 2].frame)
        << "the last move, to the end point, comes with the release";
    float lastY = from.y;
    // Starts after the press and stops before the release, which shares its frame with the last
    // move and would fail the check of one frame per event.
    for (size_t i = 1; i + 1 < heard.size(); ++i) {
        EXPECT_EQ(heard[i].phase, "moved") << i;
        EXPECT_FLOAT_EQ(heard[i].at.x, 480) << "on the line, " << i;
        // The drag runs down from y 380 to 140, about 8 points in each of 30 frames, so onwards
        // means a falling y.
        EXPECT_LE(heard[i].at.y, lastY) << "always onwards, " << i;
        EXPECT_EQ(heard[i].frame, heard[i - 1].frame + 1) << "one move a frame, " << i;
        lastY = heard[i].at.y;
    }
}

TEST_F(TouchGestureTest, AStepAfterTheEndQueuesNothing) {
    // With no hold, the second step already releases. Press and release are both queued before the
    // first frame runs.
    TouchGesture tap = TouchGesture::tap(Vec2(10, 10), 0);
    EXPECT_FALSE(tap.step(kFrame)) << "the press";
    EXPECT_TRUE(tap.step(kFrame)) << "the release";
    harness->runFrame();
    // Another step still reports the gesture as done; the frame after it would deliver any stray
    // event, and the count must stay at 2.
    EXPECT_TRUE(tap.step(kFrame));
    harness->runFrame();
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
