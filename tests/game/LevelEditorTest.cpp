/*
 * Drives the level editor with simulated touches, button presses and keys, then checks the items,
 * the level's item list, the log and the notices. A touch marks its item in pickedTag while it is
 * held and in selectedTag once it ends; buttons and keys act on the selected item, so most tests
 * tap an item first. A picked item's centre jumps to the finger, so a tap off the centre is itself
 * a move that can be undone. LevelEditorTest opens the editor in SetUp(), while the parameterised
 * fixtures leave that to the test body.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/KeyPress.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/Stage.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "GameManager.h"
#include "Item.h"
#include "LevelEditor.h"
#include "tests/game/LevelEditorFixture.h"
#include "tests/support/CaseName.h"

namespace {

using engine::KeyCode;
using engine::KeyPress;
using engine::Vec2;
using testsupport::LevelEditorFixture;

using testsupport::kCup;
using testsupport::kLamp;
using testsupport::kMug;
using testsupport::kSalt;
// The Salt's position as loaded. A tap here selects the Salt and leaves it in place, because its
// centre jumps to a finger that is already there.
const Vec2 kSaltCentre(480, 320);

// A case's name as a test name: blanks become underscores.
class LevelEditorTest : public testsupport::LevelEditorFixture {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests can use editor without a
    // null check. A test that rewrites the layout file or wants another level calls openEditor()
    // again.
    void SetUp() override {
        LevelEditorFixture::SetUp();
        ASSERT_NE(openEditor(), nullptr);
    }
    // Keys in list order, not child order: the list decides which of two overlapping items a touch
    // picks, so deletes and undos are checked against it.
    std::vector<std::string> levelKeys() const {
        std::vector<std::string> keys;
        for (const Item* i : gm->selectedLevel.itemList)
            keys.push_back(i->frameName);
        return keys;
    }
    // The tags of the layer's children that are items, in child order.
    std::vector<int> itemTagsInChildOrder() const {
        // The cast drops the background and the menu, which are children of the layer too. Unlike
        // snapshot(), this keeps hidden items.
        std::vector<int> tags;
        for (engine::Node* child : editor->children()) {
            if (dynamic_cast<Item*>(child))
                tags.push_back(child->tag());
        }
        return tags;
    }
};

TEST_F(LevelEditorTest, ShowsTheBackgroundTheItemsAsLoadedAndTheSixButtons) {
    EXPECT_EQ(editor->tag(), LevelEditor::kLayerTag);
    const auto& children = editor->children();
    ASSERT_EQ(children.size(), 6u);  // background, four items, menu
    auto* background = dynamic_cast<engine::Sprite*>(children[0]);
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(background->isPlaceholder());
    EXPECT_EQ(background->boundingBox(), engine::Rect(0, 0, 960, 640));

    struct Expected {
        int tag;
        const char* key;
        Vec2 position;
        float scale;
        float degrees;
    };
    // rotation() is in degrees while itemAngle is in radians: 28.64789 degrees is 0.5 radians and
    // -14.323945 degrees is -0.25. The turns are converted values, so they are compared with a
    // tolerance.
    const Expected items[] = {{kCup, "F-Cup", Vec2(200, 300), 1.0f, 0.0f},
                              {kSalt, "F-Salt & Pepper <big>", Vec2(480, 320), 1.5f, 28.64789f},
                              {kLamp, "F-Lamp", Vec2(700, 450), 0.8f, -14.323945f},
                              {kMug, "F-Mug", Vec2(230, 300), 1.0f, 0.0f}};
    // Child i + 1 pairs with list entry i because the background takes index 0. Child order and
    // list order must agree here, with the menu after the last item.
    for (size_t i = 0; i < 4; ++i) {
        auto* shown = dynamic_cast<Item*>(children[i + 1]);
        ASSERT_NE(shown, nullptr) << i;
        EXPECT_EQ(shown, gm->selectedLevel.itemList[i]) << "the editor shows the level's own items";
        EXPECT_EQ(shown->tag(), items[i].tag);
        EXPECT_EQ(shown->frameName, items[i].key);
        EXPECT_EQ(shown->position(), items[i].position);
        EXPECT_FLOAT_EQ(shown->scale(), items[i].scale);
        EXPECT_NEAR(shown->rotation(), items[i].degrees, 1e-4);
    }

    auto* menu = dynamic_cast<engine::Menu*>(children[5]);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->localZOrder(), 1);
    EXPECT_EQ(menu->position(), Vec2(0, 0));
    const Button buttons[] = {kSave, kZoomIn, kZoomOut, kRotateLeft, kRotateRight, kDelete};
    ASSERT_EQ(menu->children().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        auto* button = dynamic_cast<engine::ImageMenuItem*>(menu->children()[i]);
        ASSERT_NE(button, nullptr);
        EXPECT_NEAR(button->positionX(), buttonCentre(buttons[i]).x, 1e-3) << buttons[i].picture;
        EXPECT_EQ(button->positionY(), kButtonHeight) << buttons[i].picture;
        auto* picture = dynamic_cast<engine::Sprite*>(button->normalImage());
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->isPlaceholder()) << buttons[i].picture;
    }
}

// Follows one touch through its three phases. The press sets pickedTag, the move changes nothing,
// and the release places the item, clears pickedTag, sets selectedTag and logs the position. In
// both tags 0 stands for no item.
TEST_F(LevelEditorTest, APickedItemJumpsToTheFingerAndDropsWhereTheTouchEnds) {
    harness->press(Vec2(470, 330));
    EXPECT_EQ(item(kSalt)->position(), Vec2(470, 330)) << "the centre jumps to the finger";
    EXPECT_EQ(LevelEditor::pickedTag, kSalt);
    EXPECT_EQ(editor->selectedTag, 0) << "selected only when the touch ends";
    harness->move(Vec2(300, 500));
    EXPECT_EQ(item(kSalt)->position(), Vec2(470, 330)) << "it does not follow the finger";
    // Nothing rounds the drop to whole units. The fractions .25 and .5 are exact in binary, so the
    // position and the six decimals in the log can be compared without a tolerance.
    harness->release(Vec2(100.25f, 550.5f));
    EXPECT_EQ(item(kSalt)->position(), Vec2(100.25f, 550.5f));
    EXPECT_EQ(LevelEditor::pickedTag, 0);
    EXPECT_EQ(editor->selectedTag, kSalt);
    EXPECT_EQ(logLines().back(), "Tag: 2001 Pos: 100.250000,550.500000");
}

// The hit test follows the item list, not the drawing order. The Cup's centre is at x 200 and the
// Mug's at 230, so x 220 is nearer to the Mug, which is also on top; the Cup still wins because it
// stands first in the list.
TEST_F(LevelEditorTest, WhereItemsOverlapTheOneEarlierInTheListIsPickedEvenUnderALaterOne) {
    // (220, 300) lies in the Cup (tag 2000) and in the Mug drawn over it.
    dragFromTo(Vec2(220, 300), Vec2(600, 200));
    EXPECT_EQ(editor->selectedTag, kCup);
    EXPECT_EQ(item(kCup)->position(), Vec2(600, 200));
    EXPECT_EQ(item(kMug)->position(), Vec2(230, 300));
}

TEST_F(LevelEditorTest, ATouchOnTheBarePictureIsDeclinedAndChangesNothing) {
    // Counted before the drag, so lines already in the log do not matter; a declined touch must
    // add none.
    const size_t logged = logLines().size();
    // The drag ends on the Salt's centre on purpose: where a touch begins decides what it picks,
    // not where it ends.
    dragFromTo(Vec2(50, 600), Vec2(480, 320));
    EXPECT_EQ(editor->selectedTag, 0);
    EXPECT_EQ(LevelEditor::pickedTag, 0);
    EXPECT_EQ(item(kSalt)->position(), Vec2(480, 320));
    EXPECT_EQ(logLines().size(), logged);
}

// One case of the scale and turn buttons: presses on an item and what it shows after.
struct ButtonCase {
    const char* name;
    // Assigned straight to itemScale before the presses, and the buttons must work from that
    // field. Starting at 0.1, one zoom out gives 0.0; working from the Cup's loaded scale of 1.0
    // would give 0.9.
    float startScale;
    std::vector<std::pair<LevelEditorFixture::Button, int>> presses;
    float scale;
    float degrees;
    // The same turn as degrees, in radians: 15 degrees is 0.2618. The two must stay in step, so
    // both are checked.
    float itemAngle;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of ButtonCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelEditorButtonTest : public testsupport::LevelEditorFixture,
                              public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(LevelEditorButtonTest, ScaleAndTurnTheSelectedItem) {
    const ButtonCase& c = GetParam();
    ASSERT_NE(openEditor(), nullptr);
    harness->tap(Vec2(180, 290));  // selects the Cup, clear of the Mug
    ASSERT_EQ(editor->selectedTag, kCup);
    Item* cup = item(kCup);
    cup->itemScale = c.startScale;
    for (const auto& [button, times] : c.presses)
        press(button, times);
    // Repeated float steps of 0.1 may miss the exact sum, as in 1.0 - 0.1 - 0.1 against 0.8, hence
    // the tolerances. The field and the scale the node shows must both have followed the presses.
    EXPECT_NEAR(cup->itemScale, c.scale, 1e-6) << c.name;
    EXPECT_NEAR(cup->scale(), c.scale, 1e-6) << c.name;
    EXPECT_NEAR(cup->rotation(), c.degrees, 1e-4) << c.name;
    EXPECT_NEAR(cup->itemAngle, c.itemAngle, 1e-4) << c.name;
}

// One zoom press changes the scale by 0.1 and one turn press the rotation by 5 degrees, with right
// as positive. The case "both ways" gives 2 * 5 - 3 * 5 = -5 degrees and 1.0 + 0.1 = 1.1. The
// scale is not clamped at zero: 0.1 - 2 * 0.1 = -0.1 is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelEditorButtonTest,
    ::testing::Values(
        ButtonCase{"zoom in", 1.0f, {{LevelEditorFixture::kZoomIn, 1}}, 1.1f, 0, 0},
        ButtonCase{"zoom out twice", 1.0f, {{LevelEditorFixture::kZoomOut, 2}}, 0.8f, 0, 0},
        ButtonCase{"zoom out to nothing", 0.1f, {{LevelEditorFixture::kZoomOut, 1}}, 0.0f, 0, 0},
        ButtonCase{"zoom out past nothing mirrors",
                   0.1f,
                   {{LevelEditorFixture::kZoomOut, 2}},
                   -0.1f,
                   0,
                   0},
        ButtonCase{"rotate right three times",
                   1.0f,
                   {{LevelEditorFixture::kRotateRight, 3}},
                   1.0f,
                   15,
                   0.2618f},
        ButtonCase{
            "rotate left", 1.0f, {{LevelEditorFixture::kRotateLeft, 1}}, 1.0f, -5, -0.0872665f},
        ButtonCase{"rotate right to a right angle",
                   1.0f,
                   {{LevelEditorFixture::kRotateRight, 18}},
                   1.0f,
                   90,
                   1.5707964f},
        ButtonCase{"both ways",
                   1.0f,
                   {{LevelEditorFixture::kRotateRight, 2},
                    {LevelEditorFixture::kZoomIn, 1},
                    {LevelEditorFixture::kRotateLeft, 3}},
                   1.1f,
                   -5,
                   -0.0872665f}),
    testsupport::CaseName());

TEST_F(LevelEditorTest, ButtonsDoNothingWithoutASelectedItemOrAfterItsDelete) {
    press(kZoomIn);
    press(kRotateRight);
    press(kDelete);
    for (Item* shown : gm->selectedLevel.itemList) {
        EXPECT_FLOAT_EQ(shown->scale(), shown->itemScale);
    }
    EXPECT_EQ(gm->selectedLevel.itemList.size(), 4u);

    harness->tap(Vec2(480, 320));
    Item* salt = item(kSalt);
    // Holds a reference across the delete. Taking the item off the layer and out of the list may
    // drop the last other reference, and salt is read again below, so keep has to exist before the
    // press.
    engine::RefPtr<Item> keep(salt);
    press(kDelete);
    EXPECT_EQ(item(kSalt), nullptr) << "off the layer";
    EXPECT_FALSE(salt->isVisible());
    EXPECT_EQ(levelKeys(), (std::vector<std::string>{"F-Cup", "F-Lamp", "F-Mug"}));
    EXPECT_EQ(editor->selectedTag, kSalt) << "the selection is not cleared";
    // selectedTag still names the Salt, but the layer has no item with that tag now, so the button
    // finds nothing to change and the scale stays at 1.5.
    press(kZoomIn);
    EXPECT_FLOAT_EQ(salt->itemScale, 1.5f);
}

TEST_F(LevelEditorTest, ArrowKeysNudgeTheSelectedItemByOneUnitOrTenWithShift) {
    harness->key(KeyPress(KeyCode::Left));
    EXPECT_EQ(item(kLamp)->position(), Vec2(700, 450)) << "nothing selected yet";
    // Tapped at its centre, so that selecting the Lamp does not shift it and the table can start
    // from (700, 450).
    harness->tap(Vec2(700, 450));
    struct Nudge {
        KeyPress press;
        Vec2 position;
    };
    // Each position is the result of that key and of the rows before it, so rows cannot be
    // reordered without new numbers. The first four walk a square back to (700, 450), with y
    // growing upwards; the shifted keys then take 10 off x and 10 off y.
    const Nudge nudges[] = {
        {KeyPress(KeyCode::Left), Vec2(699, 450)},
        {KeyPress(KeyCode::Up), Vec2(699, 451)},
        {KeyPress(KeyCode::Right), Vec2(700, 451)},
        {KeyPress(KeyCode::Down), Vec2(700, 450)},
        {KeyPress(KeyCode::Left, KeyPress::kShift), Vec2(690, 450)},
        {KeyPress(KeyCode::Down, KeyPress::kShift), Vec2(690, 440)},
        {KeyPress(KeyCode::Up, KeyPress::kCtrl), Vec2(690, 440)},  // not a nudge
        {KeyPress(KeyCode::Right, KeyPress::kAlt), Vec2(690, 440)},
    };
    for (const Nudge& n : nudges) {
        harness->key(n.press);
        EXPECT_EQ(item(kLamp)->position(), n.position) << n.press.name();
    }
}

// Each edit, undone, puts everything back as it was; redone, makes it again.
struct UndoCase {
    const char* name;
    Vec2 select;  // tapped first, at the centre of the item, so that it does not move
    // Supplied by lambdas at namespace scope, so it can use only the fixture's public members. It
    // must change something that a Snapshot records, or the test stops at its ASSERT_NE.
    std::function<void(LevelEditorFixture&)> edit;
};

void PrintTo(const UndoCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelEditorUndoTest : public testsupport::LevelEditorFixture,
                            public ::testing::WithParamInterface<UndoCase> {
protected:
    // The first five vectors run in parallel, one element per item in the order of the level's
    // list. childTags follows the layer's children instead, so a comparison covers both the
    // picking order and the drawing order.
    struct Snapshot {
        std::vector<std::string> keys;
        std::vector<Vec2> positions;
        std::vector<float> scales, rotations, angles;
        std::vector<int> childTags;
        // Compares member by member, the float vectors exactly. An undo is expected to bring back
        // the very same value; applying the reverse step could miss it by rounding, as 1.5 + 0.1 -
        // 0.1 in float need not give 1.5.
        bool operator==(const Snapshot&) const = default;
        // As a friend defined in the class this is found by gtest through argument-dependent
        // lookup, so a failed comparison lists the items.
        friend void PrintTo(const Snapshot& s, std::ostream* out) {
            for (size_t i = 0; i < s.keys.size(); ++i) {
                *out << "\n  " << s.keys[i] << " at " << s.positions[i].x << "," << s.positions[i].y
                     << " scale " << s.scales[i] << " rotation " << s.rotations[i] << " angle "
                     << s.angles[i];
            }
            *out << "\n  children:";
            for (int tag : s.childTags)
                *out << " " << tag;
        }
    };
    Snapshot snapshot() const {
        Snapshot s;
        for (const Item* i : gm->selectedLevel.itemList) {
            s.keys.push_back(i->frameName);
            s.positions.push_back(i->position());
            s.scales.push_back(i->itemScale);
            s.rotations.push_back(i->rotation());
            s.angles.push_back(i->itemAngle);
        }
        for (engine::Node* child : editor->children()) {
            // Hidden items are left out, so an undone delete that returned an item to the list
            // without showing it again would not match the first snapshot.
            if (dynamic_cast<Item*>(child) && child->isVisible())
                s.childTags.push_back(child->tag());
        }
        return s;
    }
};

TEST_P(LevelEditorUndoTest, UndoPutsItBackAndRedoMakesItAgain) {
    ASSERT_NE(openEditor(), nullptr);
    harness->tap(GetParam().select);
    // Taken after the tap, which must add no undo step of its own. Otherwise the second ctrl+z
    // would take that step back, and the single redo after it would restore the tap instead of the
    // edit.
    const Snapshot before = snapshot();
    GetParam().edit(*this);
    const Snapshot after = snapshot();
    ASSERT_NE(after, before) << "the edit changes something";

    harness->key(KeyPress(KeyCode::Z, KeyPress::kCtrl));
    EXPECT_EQ(snapshot(), before) << "undone";
    harness->key(KeyPress(KeyCode::Z, KeyPress::kCtrl));
    EXPECT_EQ(snapshot(), before) << "nothing more to undo";
    harness->key(KeyPress(KeyCode::Z, KeyPress::kCtrl | KeyPress::kShift));
    EXPECT_EQ(snapshot(), after) << "redone with ctrl+shift+z";
    // Undone once more, because ctrl+y needs a step to redo.
    harness->key(KeyPress(KeyCode::Z, KeyPress::kCtrl));
    harness->key(KeyPress(KeyCode::Y, KeyPress::kCtrl));
    EXPECT_EQ(snapshot(), after) << "redone with ctrl+y";
}

// The Salt stands second in the list and the Cup first, so the two deletes cover putting an item
// back in the middle and at the front.
INSTANTIATE_TEST_SUITE_P(
    Edits, LevelEditorUndoTest,
    ::testing::Values(
        UndoCase{"move", kSaltCentre, [](auto& f) { f.dragFromTo(Vec2(470, 310), Vec2(90, 500)); }},
        UndoCase{"nudge", kSaltCentre,
                 [](auto& f) { f.pressKey(KeyPress(KeyCode::Up, KeyPress::kShift)); }},
        UndoCase{"scale", kSaltCentre, [](auto& f) { f.press(LevelEditorFixture::kZoomIn); }},
        UndoCase{"turn", kSaltCentre, [](auto& f) { f.press(LevelEditorFixture::kRotateLeft); }},
        UndoCase{"delete", kSaltCentre, [](auto& f) { f.press(LevelEditorFixture::kDelete); }},
        UndoCase{"delete the first", Vec2(200, 300),
                 [](auto& f) { f.press(LevelEditorFixture::kDelete); }}),
    testsupport::CaseName());

TEST_F(LevelEditorTest, StepsAreUndoneNewestFirstAndANewEditDropsTheRedoSteps) {
    // Four steps are recorded from here: the move from (200, 300), the zoom to 1.1, the turn to 5
    // degrees and the nudge to (190, 290).
    harness->tap(Vec2(180, 290));  // the Cup, which moves to (180, 290)
    const Vec2 picked = item(kCup)->position();
    press(kZoomIn);
    press(kRotateRight);
    harness->key(KeyPress(KeyCode::Right, KeyPress::kShift));
    EXPECT_TRUE(editor->undo());  // the nudge
    EXPECT_EQ(item(kCup)->position(), picked);
    EXPECT_TRUE(editor->undo());  // the turn
    EXPECT_FLOAT_EQ(item(kCup)->rotation(), 0);
    EXPECT_NEAR(item(kCup)->itemScale, 1.1f, 1e-6);
    // Takes 1.1 back to 1.0 as a step of its own. The history now holds the move, the zoom in and
    // this zoom out; the three undos below use them up, and a fourth returns false.
    press(kZoomOut);  // a new edit: the turn and the nudge cannot come back
    EXPECT_FALSE(editor->redo());
    EXPECT_NEAR(item(kCup)->itemScale, 1.0f, 1e-6);
    EXPECT_TRUE(editor->undo());  // the zoom out
    EXPECT_TRUE(editor->undo());  // the zoom in
    EXPECT_TRUE(editor->undo());  // the move to (180, 290)
    EXPECT_EQ(item(kCup)->position(), Vec2(200, 300));
    EXPECT_FALSE(editor->undo());
}

TEST_F(LevelEditorTest, AnUndoneDeleteKeepsTheLevelOrderAndSoWhichOverlappingItemIsPicked) {
    // This tap moves the Cup before it is deleted. The move is an older step than both deletes, so
    // the two undos below leave it standing and the Cup returns to (180, 290), not to (200, 300).
    harness->tap(Vec2(180, 290));
    press(kDelete);  // the Cup goes
    harness->tap(Vec2(480, 320));
    press(kDelete);
    EXPECT_EQ(levelKeys(), (std::vector<std::string>{"F-Lamp", "F-Mug"}));
    // The Salt returns first, giving Salt, Lamp, Mug, and then the Cup goes in front of it. If
    // restored items were appended instead, the Mug would win the touch at (205, 300).
    editor->undo();
    editor->undo();
    EXPECT_EQ(levelKeys(),
              (std::vector<std::string>{"F-Cup", "F-Salt & Pepper <big>", "F-Lamp", "F-Mug"}));
    EXPECT_EQ(itemTagsInChildOrder(), (std::vector<int>{kCup, kSalt, kLamp, kMug}));
    EXPECT_EQ(editor->selectedTag, kCup) << "an undo selects the item it touched";
    // (205, 300) lies in the Cup, back at (180, 290), and in the Mug over it.
    dragFromTo(Vec2(205, 300), Vec2(600, 200));
    EXPECT_EQ(editor->selectedTag, kCup) << "the Cup comes before the Mug again";
}

TEST_F(LevelEditorTest, KeysAreIgnoredWhileATouchHoldsAnItem) {
    harness->tap(Vec2(700, 450));
    harness->key(KeyPress(KeyCode::Right));
    // Selection changes only at the release, so while the Salt is held the Lamp is still the item
    // that a key would act on.
    harness->press(Vec2(480, 320));
    harness->key(KeyPress(KeyCode::Z, KeyPress::kCtrl));  // would take the nudge back
    harness->key(KeyPress(KeyCode::Left));                // would nudge the Lamp back
    harness->release(Vec2(500, 300));
    EXPECT_EQ(item(kLamp)->position(), Vec2(701, 450));
    EXPECT_EQ(item(kSalt)->position(), Vec2(500, 300));
}

TEST_F(LevelEditorTest, ALevelWithoutItemsShowsThePictureAndDeclinesEveryTouch) {
    // SetUp() has already opened the default level; this call opens another one, whose item list
    // is empty.
    ASSERT_NE(openEditor(1), nullptr);
    EXPECT_THAT(gm->selectedLevel.itemList, ::testing::IsEmpty());
    EXPECT_EQ(editor->children().size(), 2u);  // background and menu
    dragFromTo(Vec2(480, 320), Vec2(10, 10));
    EXPECT_EQ(LevelEditor::pickedTag, 0);
}

// What one button does to the selected Salt (scale 1.5, turned 28.65 degrees),
// seen from the outside.
struct ButtonEffect {
    LevelEditorFixture::Button button;
    // Asked right after a single tap on the button, with the Salt in its loaded state before that
    // tap, so it can compare with fixed numbers.
    std::function<bool(const LevelEditorFixture&)> acted;
};

void PrintTo(const ButtonEffect& c, std::ostream* out) {
    *out << c.button.picture;
}

class LevelEditorButtonBoxTest : public LevelEditorFixture,
                                 public ::testing::WithParamInterface<ButtonEffect> {};

// Taps nine points, three by three, around the button's centre. reach stops one unit short of half
// of kButtonHeight, so the outer points lie just inside a square of that side. Each round selects
// the Salt, taps, checks the effect and takes it back.
TEST_P(LevelEditorButtonBoxTest, EveryVisiblePartOfTheButtonPressesIt) {
    const ButtonEffect& c = GetParam();
    ASSERT_NE(openEditor(), nullptr);
    gm->selectedLevel.coordinatesFile = "";  // a save is refused at once, with a notice
    const Vec2 centre = buttonCentre(c.button);
    const float reach = kButtonHeight / 2 - 1;
    for (const float dx : {-reach, 0.0f, reach}) {
        for (const float dy : {-reach, 0.0f, reach}) {
            const Vec2 point = centre + Vec2(dx, dy);
            SCOPED_TRACE(testing::Message() << "tap at " << point.x << "," << point.y);
            harness->tap(kSaltCentre);
            ASSERT_EQ(editor->selectedTag, kSalt);
            harness->tap(point);
            EXPECT_TRUE(c.acted(*this)) << c.button.picture << " acts";
            // The next round depends on this and on the undo. A notice left over would make a Save
            // that did nothing look as if it had acted, and without the undo a second zoom in
            // would reach 1.7 instead of 1.6.
            if (engine::Node* notice = editor->childByName(LevelEditor::kNoticeName))
                notice->removeFromParent();
            editor->undo();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, LevelEditorButtonBoxTest,
    ::testing::Values(
        ButtonEffect{LevelEditorFixture::kSave,
                     [](const LevelEditorFixture& f) {
                         return f.editor->childByName(LevelEditor::kNoticeName) != nullptr;
                     }},
        ButtonEffect{LevelEditorFixture::kZoomIn,
                     [](const LevelEditorFixture& f) {
                         // The lookup comes first, so a missing Salt counts as not acted instead
                         // of being dereferenced. One step from the loaded 1.5 gives 1.6.
                         return f.item(kSalt) && std::fabs(f.item(kSalt)->itemScale - 1.6f) < 1e-5f;
                     }},
        ButtonEffect{LevelEditorFixture::kZoomOut,
                     [](const LevelEditorFixture& f) {
                         return f.item(kSalt) && std::fabs(f.item(kSalt)->itemScale - 1.4f) < 1e-5f;
                     }},
        ButtonEffect{LevelEditorFixture::kRotateLeft,
                     [](const LevelEditorFixture& f) {
                         // One press from the loaded turn gives 23.64789 degrees here and 33.64789
                         // for the opposite button.
                         return f.item(kSalt) &&
                                std::fabs(f.item(kSalt)->rotation() - (28.64789f - 5)) < 1e-3f;
                     }},
        ButtonEffect{LevelEditorFixture::kRotateRight,
                     [](const LevelEditorFixture& f) {
                         return f.item(kSalt) &&
                                std::fabs(f.item(kSalt)->rotation() - (28.64789f + 5)) < 1e-3f;
                     }},
        ButtonEffect{LevelEditorFixture::kDelete,
                     [](const LevelEditorFixture& f) { return f.item(kSalt) == nullptr; }}),
    [](const auto& row) {  // after the button's picture
        // The name is cut at the first dot; without a dot find() returns npos and the whole name
        // is used. gtest needs parameter names that are unique and free of blanks and punctuation.
        const std::string picture = row.param.button.picture;
        return testsupport::CaseName::identifier(picture.substr(0, picture.find('.')));
    });

TEST_F(LevelEditorTest, AnItemDroppedOnTheButtonsIsLeftAboveThemAndCanBePickedAgain) {
    for (const Button& button : {kSave, kZoomIn, kZoomOut, kRotateLeft, kRotateRight, kDelete}) {
        SCOPED_TRACE(button.picture);
        const Vec2 onTheButton = buttonCentre(button) + Vec2(10, -30);
        // Starts from wherever the round before left the Lamp. The drop point is 10 right of the
        // button's centre and 30 below it; x is kept and only y is corrected.
        dragFromTo(item(kLamp)->position(), onTheButton);
        const Vec2 left = item(kLamp)->position();
        EXPECT_EQ(left, Vec2(onTheButton.x, 121)) << "just above the buttons";
        // 64 bytes are enough: for an x from 100 to 999 the line has 36 characters, and snprintf
        // cuts a longer one instead of overrunning.
        char line[64];
        std::snprintf(line, sizeof line, "Tag: 2002 Pos: %f,121.000000", onTheButton.x);
        EXPECT_EQ(logLines().back(), line) << "the log says where it was left";
        // Moves the selection to the Salt first. Otherwise selectedTag would still be kLamp from
        // the drag, and the last check would prove nothing.
        harness->tap(kSaltCentre);
        harness->tap(left);
        EXPECT_EQ(editor->selectedTag, kLamp) << "a tap on it picks it again";
    }
}

TEST_F(LevelEditorTest, AnItemUnderTheButtonsIsLiftedAboveThemOnOpeningAndSaidSo) {
    std::string layout = readFile(layoutPath());
    // 22 is the length of each searched element: 9 for the opening tag, 3 digits and 10 for the
    // closing tag. find() takes the first match, so 700 and 450 must occur first in the Lamp's
    // entry; if one is not found, replace() throws std::out_of_range.
    layout.replace(layout.find("<integer>700</integer>"), 22, "<integer>748</integer>");
    layout.replace(layout.find("<integer>450</integer>"), 22, "<integer>60</integer>");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // openEditor() reads it. SetUp() opened the editor on the old text, hence the second opening.
    std::ofstream(layoutPath(), std::ios::binary | std::ios::trunc) << layout;
    ASSERT_NE(openEditor(), nullptr);
    EXPECT_EQ(item(kLamp)->position(), Vec2(748, 121));
    auto* notice = dynamic_cast<engine::Label*>(editor->childByName(LevelEditor::kNoticeName));
    ASSERT_NE(notice, nullptr) << "the editor says so";
    EXPECT_EQ(notice->string(), "1 item lay under the buttons; lifted above them.");
    harness->tap(Vec2(748, 121));
    EXPECT_EQ(editor->selectedTag, kLamp);
}

}  // namespace
