#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>

#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/ScrollView.h"
#include "GameManager.h"
#include "GameScene.h"
#include "HudLayer.h"
#include "Item.h"
#include "ItemSpotter.h"
#include "tests/support/CaseName.h"
#include "tests/support/PlayFixture.h"

// Pinches, two-finger pans and the wheel in a play: they zoom the picture about their centre
// within the zoom buttons' limits, keep it covering the screen, and are never taps.
namespace {

constexpr float kWindowWidth = 960;
constexpr float kWindowHeight = 640;
constexpr float kHudHeight = 120;

class PlayZoomTest : public testsupport::PlayFixture {
protected:
    // A word play past its intro pan.
    void SetUp() override {
        PlayFixture::SetUp();
        startPlay(0, 0, 1);
        run("wait 5");
    }
    engine::ScrollView& view() { return *playLayer()->scrollView; }
    // The point of the picture (the play layer) under `window`, a point of the screen.
    engine::Vec2 pictureUnder(engine::Vec2 window) {
        return playLayer()->convertToNodeSpace(window);
    }
    // Where a point of the picture is drawn on the screen.
    engine::Vec2 drawnAt(engine::Vec2 picture) { return playLayer()->convertToWorldSpace(picture); }

    // Expects the picture to cover the screen above the bar, and to reach its right and top
    // edges, at both ends of the scroll range; leaves the view at its lower end.
    void expectCoverAtBothEnds(const std::string& what) {
        for (const bool lowEnd : {false, true}) {
            view().setContentOffset(lowEnd ? view().minContainerOffset()
                                           : view().maxContainerOffset());
            const std::string where = what + (lowEnd ? ", panned to the top right" : ", at rest");
            const engine::Vec2 lowerLeft = drawnAt(engine::Vec2(0, 0));
            const engine::Vec2 upperRight = drawnAt(engine::Vec2(kWindowWidth, kWindowHeight));
            EXPECT_LE(lowerLeft.x, 0.01f) << where << ": the picture's left edge";
            EXPECT_LE(lowerLeft.y, kHudHeight + 0.01f) << where << ": its bottom edge";
            EXPECT_GE(upperRight.x, kWindowWidth - 0.01f) << where << ": its right edge";
            EXPECT_GE(upperRight.y, kWindowHeight - 0.01f) << where << ": its top edge";
            if (lowEnd) {
                EXPECT_LE(upperRight.x, kWindowWidth + 10) << where << ": reaches the right edge";
                EXPECT_LE(upperRight.y, kWindowHeight + 10) << where << ": reaches the top edge";
            }
        }
    }

    // A point on the picture, in view and under no button, where no item lies.
    std::optional<engine::Vec2> emptySpot() {
        const auto spotter = ItemSpotter::ofRunningPlay();
        for (float y = 600; y > kHudHeight + 40; y -= 23) {
            for (float x = 40; x < kWindowWidth - 40; x += 37) {
                const engine::Vec2 at(x, y);
                if (spotter->isTappable(at) && !spotter->isOnAnItem(at))
                    return at;
            }
        }
        return std::nullopt;
    }
    // Places the first wanted item with its middle at `at`.
    Item* wantedItemAt(engine::Vec2 at) {
        Item* item = GameManager::instance()->selectedLevel.findList.front();
        item->setPosition(item->position() + (at - ItemSpotter::drawnCentre(*item)));
        return item;
    }
};

struct ZoomCase {
    const char* name;
    // Script lines run before the gesture is looked at (the zoom it starts from).
    const char* before;
    const char* gesture;
    // The gesture's centre at its start and at its end, on the screen.
    engine::Vec2 from;
    engine::Vec2 to;
    float scale;
    // Whether the point of the picture under `from` must end under `to` (false where the
    // scroll range holds the picture back).
    bool followsTheFingers;
};

class ZoomGestureTest : public PlayZoomTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomGestureTest, ZoomsAboutItsCentreWithinTheButtonsLimitsAndKeepsThePictureCovering) {
    const ZoomCase& c = GetParam();
    run(c.before);
    const engine::Vec2 under = pictureUnder(c.from);
    run(c.gesture);
    EXPECT_NEAR(view().scale(), c.scale, 1e-3) << c.gesture;
    if (c.followsTheFingers) {
        const engine::Vec2 now = drawnAt(under);
        EXPECT_NEAR(now.x, c.to.x, 0.5f) << "the picture's point under the fingers stays there";
        EXPECT_NEAR(now.y, c.to.y, 0.5f) << "the picture's point under the fingers stays there";
    }
    const bool zoomed = c.scale > 1.0f;
    EXPECT_EQ(hud()->zoomInItem->isVisible(), !zoomed) << "the zoom-in button at the normal view";
    EXPECT_EQ(hud()->zoomOutItem->isVisible(), zoomed) << "the zoom-out button when zoomed";
    screenshot(testsupport::CaseName::identifier(std::string("zoom-") + c.name));
    expectCoverAtBothEnds(c.gesture);
}

const ZoomCase kZoomCases[] = {
    {"pinch apart", "", "pinch 480 380 480 380 100 125 0.5", {480, 380}, {480, 380}, 1.25f, true},
    {"pinch apart past the limit",
     "",
     "pinch 480 380 480 380 100 300 0.5",
     {480, 380},
     {480, 380},
     1.5f,
     true},
    {"pinch together back to the normal view",
     "wheel 480 380 2",
     "pinch 480 380 480 380 300 100 0.5",
     {480, 380},
     {480, 380},
     1.0f,
     false},
    {"two fingers pan the zoomed picture",
     "wheel 480 380 5",
     "pinch 480 380 400 330 200 200 0.5",
     {480, 380},
     {400, 330},
     1.5f,
     true},
    {"wheel in", "", "wheel 300 300 2", {300, 300}, {300, 300}, 1.21f, true},
    {"wheel in past the limit", "", "wheel 300 300 10", {300, 300}, {300, 300}, 1.5f, true},
    {"wheel out past the normal view",
     "wheel 300 300 2",
     "wheel 300 300 -5",
     {300, 300},
     {300, 300},
     1.0f,
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ZoomGestureTest, ::testing::ValuesIn(kZoomCases),
                         testsupport::CaseName());

TEST_F(PlayZoomTest, TheWheelAtItsLimitGivesTheZoomInButtonsViewAndTheZoomOutButtonUndoesIt) {
    run("wheel 480 380 10");
    EXPECT_FLOAT_EQ(view().scale(), 1.5f);
    EXPECT_EQ(view().contentSize(), engine::Size(1.4f * 960 - 70, 1.4f * 640 - 85))
        << "the zoom-in button's content size";
    EXPECT_EQ(view().anchorPoint(), engine::Vec2(0, 0));
    ASSERT_TRUE(hud()->zoomOutItem->isVisible());
    hud()->zoomOut(nullptr);
    EXPECT_FLOAT_EQ(view().scale(), 1.0f);
    EXPECT_EQ(view().contentSize(), engine::Size(960, 640));
    EXPECT_EQ(view().contentOffset(), engine::Vec2(0, -120));
    EXPECT_TRUE(hud()->zoomInItem->isVisible());
}

TEST_F(PlayZoomTest, WhilePausedNeitherPinchNorWheelZooms) {
    hud()->pauseCallback(nullptr);
    run("wait 0.1\nwheel 480 380 3\npinch 480 380 480 380 100 150 0.3");
    EXPECT_FLOAT_EQ(view().scale(), 1.0f);
    EXPECT_TRUE(hud()->zoomInItem->isVisible());
}

// The steps of two fingers, and where the first goes down: on a wanted item or on nothing.
struct PinchTapCase {
    const char* name;
    bool firstOnTheItem;
    // "down N", "move N", "up N": finger N at its place (1 on the first spot, 2 on the
    // other), or 60 units to the right of it for a move.
    const char* steps;
};

class PinchTapTest : public PlayZoomTest, public ::testing::WithParamInterface<PinchTapCase> {};

TEST_P(PinchTapTest, APinchIsNeverATap) {
    const PinchTapCase& c = GetParam();
    const std::optional<engine::Vec2> empty = emptySpot();
    ASSERT_TRUE(empty) << "the picture must show a spot without items";
    const engine::Vec2 itemSpot(*empty == engine::Vec2(480, 380) ? 300 : 480, 380);
    Item* item = wantedItemAt(itemSpot);
    const engine::Vec2 first = c.firstOnTheItem ? itemSpot : *empty;
    const engine::Vec2 second = c.firstOnTheItem ? *empty : itemSpot;
    GameManager* gm = GameManager::instance();
    const int wrong = gm->wrongClicks, left = gm->TotalItemsRemaining();
    const size_t wrongSounds = countEvents("audio", "file", "wrong.mp3");
    GameScene::scrolldetected = 0;

    std::istringstream steps(c.steps);
    std::string step;
    int finger = 0;
    while (steps >> step >> finger) {
        const engine::Vec2 at = finger == 1 ? first : second;
        if (step == "down") {
            harness->fingerDown(finger, at);
        } else if (step == "move") {
            harness->fingerMove(finger, at + engine::Vec2(60, 0));
        } else {
            harness->fingerUp(finger, at);
        }
    }
    run("wait 0.5");
    EXPECT_EQ(gm->TotalItemsRemaining(), left) << c.steps << ": nothing was found";
    EXPECT_EQ(
        std::count(gm->selectedLevel.findList.begin(), gm->selectedLevel.findList.end(), item), 1)
        << "the item is still wanted";
    EXPECT_EQ(gm->wrongClicks, wrong) << c.steps << ": no wrong tap";
    EXPECT_EQ(countEvents("audio", "file", "wrong.mp3"), wrongSounds) << "no wrong sound";

    // The same spots still take taps.
    GameScene::scrolldetected = 0;
    harness->tap(*empty);
    EXPECT_EQ(gm->wrongClicks, wrong + 1) << "a tap on nothing is a wrong tap";
    harness->tap(itemSpot);
    EXPECT_EQ(gm->TotalItemsRemaining(), left - 1) << "a tap on the item finds it";
}

const PinchTapCase kPinchTapCases[] = {
    {"lifted where they landed, first on the item", true, "down 1 down 2 up 1 up 2"},
    {"lifted where they landed, first on nothing", false, "down 1 down 2 up 2 up 1"},
    {"the last finger lifted over the item", false, "down 1 down 2 up 1 up 2"},
    {"pinched apart then lifted", true, "down 1 down 2 move 2 up 2 up 1"},
    {"the first finger alone moves back before lifting", false, "down 1 down 2 up 2 move 1 up 1"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PinchTapTest, ::testing::ValuesIn(kPinchTapCases),
                         testsupport::CaseName());

}  // namespace
