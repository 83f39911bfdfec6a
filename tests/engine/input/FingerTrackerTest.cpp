// Fingers on a touch screen as the stage hears them: one finger is the touch, a second makes
// a pinch that cancels it, and nothing after a pinch is a touch until every finger is up.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/FingerTracker.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/input/ZoomGesture.h"
#include "engine/input/ZoomListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "tests/support/CaseName.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

// One row of the table. `heard` is compared as a single string, so the order of the lines, the
// spelling of the numbers and the newline that ends each line all count.
struct FingerCase {
    const char* name;
    // Steps "down ID X Y", "move ID X Y", "up ID X Y" or "reset 0 0 0" (every finger
    // forgotten); a frame runs after each.
    const char* steps;
    // What a touch and a zoom listener heard, one line each.
    const char* heard;
};

class FingerTrackerTest : public testsupport::StageFixture,
                          public ::testing::WithParamInterface<FingerCase> {
protected:
    // Both listeners sit on one node and append to the same string, which lets a row check how
    // touch and zoom events follow one another as well as what they say.
    void SetUp() override {
        StageFixture::SetUp();
        Scene* scene = runScene(Scene::create());
        Node* node = Node::create();
        scene->addChild(node);
        auto* touches = TouchListener::create();
        // The answer of `note` is passed on here, so the listener claims the touch by returning
        // true; the other three callbacks drop it.
        touches->onTouchBegan = [this](Touch* t) { return note("began", t->location()); };
        touches->onTouchMoved = [this](Touch* t) { note("moved", t->location()); };
        touches->onTouchEnded = [this](Touch* t) { note("ended", t->location()); };
        touches->onTouchCancelled = [this](Touch* t) { note("cancelled", t->location()); };
        auto* zooms = ZoomListener::create();
        // %g keeps six significant digits and drops trailing zeros, so a factor of 2 is written
        // "2x" and the square root of one half "0.707107x".
        zooms->onZoom = [this](const ZoomGesture& g) {
            char line[128];
            std::snprintf(line, sizeof line, "zoom %gx about %g,%g pan %g,%g", g.factor, g.centre.x,
                          g.centre.y, g.pan.x, g.pan.y);
            heard += std::string(line) + "\n";
            return true;
        };
        EventDispatcher& dispatcher = Stage::instance()->eventDispatcher();
        dispatcher.addListener(touches, node);
        dispatcher.addZoomListener(zooms, node);
    }

    // Returns true so that the began callback can hand the result straight back as its claim on
    // the touch.
    bool note(const char* phase, Vec2 at) {
        std::ostringstream line;
        line << phase << " " << at.x << "," << at.y << "\n";
        heard += line.str();
        return true;
    }

    std::string heard;
};

TEST_P(FingerTrackerTest, TheStageHearsATouchOrAPinch) {
    std::istringstream steps(GetParam().steps);
    std::string step;
    long long id = 0;
    float x = 0, y = 0;
    // Four fields are read per step, which is why "reset" carries three zeros it does not use:
    // without them the next step's words would be taken for its numbers and the loop would stop
    // early.
    while (steps >> step >> id >> x >> y) {
        if (step == "down") {
            harness->fingerDown(id, Vec2(x, y));
        } else if (step == "move") {
            harness->fingerMove(id, Vec2(x, y));
        } else if (step == "reset") {
            // The reset goes to the tracker itself, so this branch runs its own frame to let the
            // cancelled touch reach the listener before the next step.
            harness->fingers().reset();
            harness->runFrame();
        } else {
            // Any other word fails the row here, so a misspelled step cannot pass as a lift.
            ASSERT_EQ(step, "up");
            harness->fingerUp(id, Vec2(x, y));
        }
    }
    EXPECT_EQ(heard, GetParam().heard) << GetParam().steps;
    // Each row has to end with its fingers lifted or forgotten, or this count is not zero.
    EXPECT_EQ(harness->fingers().fingerCount(), 0u) << "every finger was lifted";
}

// The factor is the new distance over the old one, the centre is the middle before the move, and
// the pan is how far that middle went. In the second row the fingers go from 100 and 200 to 100
// and 300: the distance grows from 100 to 200 (2x), and the middle moves from 150 to 200 (pan 50).
// Two fingers on one spot have distance 0 and no ratio to take, so that row expects 1x.
const FingerCase kFingerCases[] = {
    {"one finger is the touch", "down 1 10 20 move 1 30 20 up 1 40 20",
     "began 10,20\nmoved 30,20\nended 40,20\n"},
    {"a second finger cancels the touch and the two pinch about their middle",
     "down 1 100 100 down 2 200 100 move 2 300 100 up 1 100 100 up 2 300 100",
     "began 100,100\ncancelled 100,100\nzoom 2x about 150,100 pan 50,0\n"},
    {"fingers closing in zoom out and moving together pan",
     "down 1 100 100 down 2 300 100 move 1 200 100 move 1 250 50 move 2 350 50 "
     "up 1 250 50 up 2 350 50",
     "began 100,100\ncancelled 100,100\nzoom 0.5x about 200,100 pan 50,0\n"
     "zoom 0.707107x about 250,100 pan 25,-25\nzoom 1.41421x about 275,75 pan 25,-25\n"},
    {"the finger left after a pinch is no touch, and neither is a new one",
     "down 1 100 100 down 2 200 100 up 2 200 100 move 1 150 150 down 3 400 400 "
     "move 3 410 400 up 3 410 400 up 1 150 150",
     "began 100,100\ncancelled 100,100\n"},
    {"a third finger is held but not heard",
     "down 1 100 100 down 2 200 100 down 3 500 500 move 3 600 600 move 2 300 100 "
     "up 3 600 600 up 2 300 100 up 1 100 100",
     "began 100,100\ncancelled 100,100\nzoom 2x about 150,100 pan 50,0\n"},
    {"fingers on one spot only pan", "down 1 50 50 down 2 50 50 move 2 60 50 up 1 50 50 up 2 60 50",
     "began 50,50\ncancelled 50,50\nzoom 1x about 50,50 pan 5,0\n"},
    {"after every finger is up the next one is a touch again",
     "down 1 100 100 down 2 200 100 up 1 100 100 up 2 200 100 down 3 70 80 up 3 70 80",
     "began 100,100\ncancelled 100,100\nbegan 70,80\nended 70,80\n"},
    {"forgetting the fingers cancels the touch and ends a pinch",
     "down 1 10 10 reset 0 0 0 down 2 20 20 down 3 40 20 reset 0 0 0 down 4 30 30 up 4 30 30",
     "began 10,10\ncancelled 10,10\nbegan 20,20\ncancelled 20,20\nbegan 30,30\nended 30,30\n"},
    {"a finger lifted twice or never put down changes nothing",
     "up 9 10 10 move 9 20 20 down 1 10 10 up 1 10 10 up 1 10 10", "began 10,10\nended 10,10\n"},
};

// The row names are sentences with spaces, which gtest does not accept in a test name, so CaseName
// supplies the suffix.
INSTANTIATE_TEST_SUITE_P(Cases, FingerTrackerTest, ::testing::ValuesIn(kFingerCases),
                         testsupport::CaseName());

}  // namespace
}  // namespace engine
