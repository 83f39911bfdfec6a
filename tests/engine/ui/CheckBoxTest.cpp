/*
 * Drives a check box through simulated touches and checks its state, its change reports and the
 * pictures it shows. The fixture puts a touch-counting node into the scene before the box, so a
 * touch that the box doesn't take is seen by that node. Tests press, move and release through the
 * harness, then compare the recorded changes and the visible children. The last test renders the
 * states side by side and probes single pixels.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/Stage.h"
#include "engine/ui/CheckBox.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

// The order of the pictures is background, pressed background, tick, disabled background, disabled
// tick.
CheckBox* makeBox() {
    return CheckBox::create("check_box_normal.png", "check_box_normal_press.png",
                            "check_box_active.png", "check_box_normal_disable.png",
                            "check_box_active_disable.png");
}

// The box is 52 x 52, centred at (480, 320).
const Vec2 kInside(480, 320);
// The lower right corner: 480 + 26 = 506 and 320 - 26 = 294. It pins down that the border itself
// counts as inside.
const Vec2 kOnEdge(506, 294);
const Vec2 kOutside(600, 320);

class CheckBoxTest : public testsupport::StageFixture {
protected:
    // The base set-up has to come first, since the rest needs a running stage.
    void SetUp() override {
        StageFixture::SetUp();
        scene = runScene(Scene::create());
        behind = Node::create();
        scene->addChild(behind);
        auto* listener = TouchListener::create();
        // Returning false declines the touch, so this listener counts a press once and hears
        // nothing of its later moves or release.
        listener->onTouchBegan = [this](Touch*) {
            ++touchesBehind;
            return false;
        };
        Stage::instance()->eventDispatcher().addListener(listener, behind);
        box = makeBox();
        box->setPosition(kInside);
        // Each report is appended, so a test sees the number and order of changes as well as the
        // last value.
        box->setChangeCallback([this](CheckBox* sender, bool selected) {
            EXPECT_EQ(sender, box);
            changes.push_back(selected);
        });
        scene->addChild(box);
    }

    // The pictures that are showing, in drawing order.
    std::vector<Node*> shown() const {
        // Collects the child pointers themselves, so tests can compare them with the pictures the
        // box hands out.
        std::vector<Node*> result;
        for (Node* child : box->children()) {
            if (child->isVisible())
                result.push_back(child);
        }
        return result;
    }

    Scene* scene = nullptr;
    Node* behind = nullptr;
    CheckBox* box = nullptr;
    std::vector<bool> changes;
    int touchesBehind = 0;
};

TEST_F(CheckBoxTest, IsCentredOnItsPositionWithTheSizeOfItsBackground) {
    EXPECT_EQ(box->contentSize(), Size(52, 52));
    EXPECT_EQ(box->boundingBox(), Rect(454, 294, 52, 52));
}

TEST_F(CheckBoxTest, ATouchReleasedInsideTogglesAndReportsTheNewState) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // press, moves..., release
        bool selectedAfter;
        std::vector<bool> changes;
        int touchesBehind;
    };
    const Case cases[] = {
        {"tap", {kInside, kInside}, true, {true}, 0},
        {"tap on the edge", {kOnEdge, kOnEdge}, true, {true}, 0},
        {"released outside", {kInside, kOutside, kOutside}, false, {}, 0},
        {"out and back in", {kInside, kOutside, kInside, kInside}, true, {true}, 0},
        {"began outside", {kOutside, kInside, kInside}, false, {}, 1},
    };
    for (const Case& c : cases) {
        // The box is shared by all cases, so each starts from a cleared state with empty records.
        box->setSelected(false);
        changes.clear();
        touchesBehind = 0;
        harness->press(c.path.front());
        // Moves are the points between first and last. A two-point tap has none; {inside, outside,
        // outside} presses inside, moves out once and releases there.
        for (size_t i = 1; i + 1 < c.path.size(); ++i)
            harness->move(c.path[i]);
        harness->release(c.path.back());
        EXPECT_EQ(box->isSelected(), c.selectedAfter) << c.name;
        EXPECT_EQ(changes, c.changes) << c.name;
        EXPECT_EQ(touchesBehind, c.touchesBehind) << c.name;
    }
}

TEST_F(CheckBoxTest, TwoTapsReportOnAndOff) {
    harness->tap(kInside);
    harness->tap(kInside);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(box->isSelected());
}

TEST_F(CheckBoxTest, SettingTheStateInCodeReportsNothing) {
    box->setSelected(true);
    EXPECT_TRUE(box->isSelected());
    EXPECT_THAT(changes, ::testing::IsEmpty());
}

// A cancel ends the press without toggling. The release that follows is inside the box and would
// have selected it had the touch still been held.
TEST_F(CheckBoxTest, ACancelledTouchChangesNothing) {
    harness->press(kInside);
    Stage::instance()->queueTouch(TouchPhase::Cancelled, kInside);
    // The cancel is only queued on the stage, so a frame has to run to deliver it before the
    // release.
    harness->runFrame();
    harness->release(kInside);
    EXPECT_FALSE(box->isSelected());
    EXPECT_THAT(changes, ::testing::IsEmpty());
    EXPECT_FALSE(box->isPressed());
}

TEST_F(CheckBoxTest, ThePressedBackgroundShowsWhileTheFingerIsHeldOnTheBox) {
    harness->press(kInside);
    // The pressed picture replaces the normal background instead of lying over it, and follows the
    // finger out and back in. The tick appears only on release, when the state really changes.
    EXPECT_EQ(shown(), (std::vector<Node*>{box->backgroundPressedImage()}));
    harness->move(kOutside);
    EXPECT_EQ(shown(), (std::vector<Node*>{box->backgroundImage()}));
    harness->move(kInside);
    EXPECT_EQ(shown(), (std::vector<Node*>{box->backgroundPressedImage()}));
    harness->release(kInside);
    EXPECT_EQ(shown(), (std::vector<Node*>{box->backgroundImage(), box->checkMarkImage()}));
}

TEST_F(CheckBoxTest, ShowsThePicturesOfItsState) {
    struct Case {
        const char* name;
        bool selected;
        bool enabled;
        std::vector<Node*> shown;
    };
    // Disabling swaps both pictures for their grey versions, so neither normal picture may remain
    // visible beneath them.
    const Case cases[] = {
        {"clear", false, true, {box->backgroundImage()}},
        {"checked", true, true, {box->backgroundImage(), box->checkMarkImage()}},
        {"clear, disabled", false, false, {box->backgroundDisabledImage()}},
        {"checked, disabled",
         true,
         false,
         {box->backgroundDisabledImage(), box->checkMarkDisabledImage()}},
    };
    for (const Case& c : cases) {
        box->setSelected(c.selected);
        box->setEnabled(c.enabled);
        EXPECT_EQ(shown(), c.shown) << c.name;
    }
}

TEST_F(CheckBoxTest, ADisabledOrHiddenBoxLetsTouchesPass) {
    struct Case {
        const char* name;
        bool enabled;
        bool parentVisible;
    };
    for (const Case& c : {Case{"disabled", false, true}, Case{"hidden parent", true, false}}) {
        box->setEnabled(c.enabled);
        // The counting node hangs under the same hidden scene and is still expected to get the
        // touch, so it is the box itself that must decline when an ancestor is invisible.
        scene->setVisible(c.parentVisible);
        touchesBehind = 0;
        harness->tap(kInside);
        EXPECT_EQ(touchesBehind, 1) << c.name;
        EXPECT_FALSE(box->isSelected()) << c.name;
        EXPECT_TRUE(changes.empty()) << c.name;
        // Undoes both settings so that the next case differs from the normal state in one respect
        // only.
        box->setEnabled(true);
        scene->setVisible(true);
    }
}

TEST_F(CheckBoxTest, MissingDisabledPicturesFallBackToTheNormalOnes) {
    auto* plain = CheckBox::create("check_box_normal.png", "", "check_box_active.png", "", "");
    // Selected and disabled together need both a background and a tick, so one box covers both
    // fallbacks.
    plain->setSelected(true);
    plain->setEnabled(false);
    EXPECT_TRUE(plain->backgroundImage()->isVisible());
    EXPECT_TRUE(plain->checkMarkImage()->isVisible());
}

TEST_F(CheckBoxTest, AMissingPictureShowsThePlaceholder) {
    auto* broken = CheckBox::create("no_such_box.png", "", "", "", "");
    ASSERT_NE(broken, nullptr);
    // The accessor is used as a plain node elsewhere, but the placeholder query belongs to the
    // sprite. The assertion stops the test before a failed cast is dereferenced.
    auto* background = dynamic_cast<Sprite*>(broken->backgroundImage());
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->isPlaceholder());
}

TEST_F(CheckBoxTest, TheChangeCallbackMayRemoveTheBox) {
    // Replaces the fixture's callback. The box leaves the scene while it is still handling the
    // release, so its touch code must survive its own removal.
    box->setChangeCallback([this](CheckBox* sender, bool selected) {
        changes.push_back(selected);
        sender->removeFromParent();
    });
    harness->tap(kInside);
    harness->runFrame();
    // Lands where the box used to be. The list still holds one entry, which shows that the removed
    // box no longer receives touches.
    harness->tap(kInside);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
}

TEST_F(CheckBoxTest, ScreenshotOfBoxesInEveryState) {
    // The order of -1 draws the backdrop beneath the boxes, although it is added after the first
    // one.
    scene->addChild(ColorLayer::create(Color4B{40, 60, 90, 255}), -1);
    box->setPosition(Vec2(480, 420));  // pressed: held below
    struct Place {
        Vec2 at;
        bool selected;
        bool enabled;
    };
    // At scale 1.5 a box is 78 wide, so centres 160 apart leave gaps where the backdrop shows.
    for (const Place& p : {Place{{240, 260}, false, true}, Place{{400, 260}, true, true},
                           Place{{560, 260}, false, false}, Place{{720, 260}, true, false}}) {
        CheckBox* other = makeBox();
        other->setScale(1.5f);
        other->setPosition(p.at);
        other->setSelected(p.selected);
        other->setEnabled(p.enabled);
        scene->addChild(other);
    }
    box->setScale(1.5f);
    // The press is never released here, because the pressed picture has to be on screen when the
    // image is taken.
    harness->press(Vec2(480, 420));
    ASSERT_TRUE(box->isPressed());
    std::string error;
    ASSERT_TRUE(harness->screenshot(outputFolder() + "/check-boxes.png", &error)) << error;

    // Each state shows its own picture: the row from the top at y 380, the pressed box at 220.
    const Color4B purpleRim{127, 89, 154, 255};
    const Color4B greyRim{160, 160, 160, 255};
    // Stage y runs upwards and image y downwards, and the two add up to 640: 260 becomes 380 and
    // 420 becomes 220. Rims are probed 32 above a box's centre, within its half height of 39, and
    // ticks 12 to the left and 12 below, as in 400 - 12 = 388 and 380 + 12 = 392.
    const testsupport::PixelProbe probes[] = {
        {"the backdrop", 20, 20, {40, 60, 90, 255}},
        {"the pressed picture, gold", 480, 220, {222, 199, 142, 255}},
        {"the normal box's cream face", 240, 380, {250, 240, 215, 255}},
        {"the normal box's purple rim", 240, 348, purpleRim},
        {"no tick on the normal box", 228, 392, {250, 240, 215, 255}},
        {"the selected box's green tick", 388, 392, {63, 155, 47, 255}},
        {"the selected box's purple rim", 400, 348, purpleRim},
        {"the disabled box's grey face", 560, 380, {214, 214, 214, 255}},
        {"the disabled box's grey rim", 560, 348, greyRim},
        {"the disabled selected box's grey tick", 708, 392, {154, 154, 154, 255}},
        {"the disabled selected box's grey rim", 720, 348, greyRim},
    };
    // One image serves all the probes, so they all judge the same picture.
    const Image shown = frame();
    for (const testsupport::PixelProbe& probe : probes)
        EXPECT_TRUE(probe.shownIn(shown));
}

}  // namespace
}  // namespace engine
