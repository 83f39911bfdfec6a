/*
 * Drives a running play through its on-screen controls: hint, zoom, pause, settings, leaving for
 * the main menu and the strip of items to find. Most steps are taps at the place where a button is
 * drawn, followed by a scripted wait that lets clocks and animations move on. Results are then
 * read from the game manager, the scene's nodes and the event log. Dialog buttons and boxes are
 * picked by their position among their siblings, so these tests depend on the order in which the
 * dialogs add them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Label.h"
#include "engine/Stage.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "GameManager.h"
#include "GameScene.h"
#include "HudLayer.h"
#include "Item.h"
#include "ItemListView.h"
#include "tests/support/PlayFixture.h"

namespace {

class PlayControlsTest : public testsupport::PlayFixture {
protected:
    // Taps a menu item where it is drawn.
    void tapItem(engine::Node* item) {
        const engine::Size size = item->contentSize();
        // The middle of the item is converted from its own space to the world, so the tap follows
        // the item wherever its parents place it.
        const engine::Vec2 at =
            item->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        harness->tap(at);
    }
    // Null when no dialog with this tag is open, which the tests use to check that one has closed.
    engine::Node* dialog(int tag) { return hud()->childByTag(tag); }
    // The menu items of a dialog's menus, in the order they were added.
    std::vector<engine::Node*> dialogButtons(int tag) {
        // The dialog must be open, as its children are read without a check. In the pause dialog
        // the places are 0 for the main menu, 1 for resume and 2 for settings; in the settings
        // dialog 0 is back.
        std::vector<engine::Node*> buttons;
        for (engine::Node* child : dialog(tag)->children()) {
            if (dynamic_cast<engine::Menu*>(child)) {
                for (engine::Node* item : child->children())
                    buttons.push_back(item);
            }
        }
        return buttons;
    }
    // Boxes come in child order, sound first and then music, and the dialog must be open here too.
    std::vector<engine::CheckBox*> checkBoxes(int tag) {
        std::vector<engine::CheckBox*> boxes;
        for (engine::Node* child : dialog(tag)->children()) {
            if (auto* box = dynamic_cast<engine::CheckBox*>(child))
                boxes.push_back(box);
        }
        return boxes;
    }
};

TEST_F(PlayControlsTest, EverySecondHintAsksForAnAdvertisementAndTheButtonRestsDuringThePulse) {
    startPlay(0, 0, 0);
    run("wait 5");
    // The counter is static and is not assumed to start at zero, so the expected turns are worked
    // out from its value here. With 3 before, hint 1 makes it 4, which is even, and an
    // advertisement is asked for; hint 2 makes it 5 and none is.
    const int before = HudLayer::hintCounter;
    HudLayer* layer = hud();
    for (int hint = 1; hint <= 4; ++hint) {
        const size_t adsBefore = countEvents("host", "method", "showAdPopup");
        tapItem(layer->hintItem);
        EXPECT_FALSE(layer->hintItem->isEnabled());
        run("wait 1.05");
        EXPECT_FALSE(layer->hintItem->isEnabled()) << "disabled for the 1.105 s of the pulse";
        // Together with the wait before it this makes 1.15 s, just past the 1.105 s pulse, so the
        // button must be back.
        run("wait 0.1");
        EXPECT_TRUE(layer->hintItem->isEnabled());
        const size_t asked = countEvents("host", "method", "showAdPopup") - adsBefore;
        EXPECT_EQ(asked, (before + hint) % 2 == 0 ? 1u : 0u) << "hint " << hint;
    }
    EXPECT_EQ(HudLayer::hintCounter, before + 4);
}

TEST_F(PlayControlsTest, EveryHintPulsesItsItemAndEndsAtTheItemsOwnSize) {
    startPlay(0, 1, 0);
    run("wait 5");
    GameManager* gm = GameManager::instance();
    // One wanted item only, so every hint must pick it.
    while (gm->selectedLevel.findList.size() > 1)
        gm->selectedLevel.findList.pop_back();
    Item* item = gm->selectedLevel.findList.front();
    // Taken before the first hint, so that a size error adding up from pulse to pulse would show
    // against it.
    const engine::Rect box = item->boundingBox();
    for (int hint = 1; hint <= 3; ++hint) {
        tapItem(hud()->hintItem);
        // About half of the 1.105 s pulse, where the scale is largest. The tolerance of 0.03
        // allows for the frame not falling exactly on the peak.
        run("wait 0.555");
        EXPECT_NEAR(item->scaleX(), item->itemScale * 1.911f, 0.03f)
            << "hint " << hint << " at its peak";
        if (hint == 1)
            screenshot("hint-pulse");
        // 0.555 and 0.6 make 1.155 s, so the pulse is over and the scale must be exactly the
        // item's own again, ready for the next hint.
        run("wait 0.6");
        EXPECT_FLOAT_EQ(item->scaleX(), item->itemScale)
            << "hint " << hint << " ends at the item's size";
        EXPECT_FLOAT_EQ(item->scaleY(), item->itemScale) << "hint " << hint;
        EXPECT_FLOAT_EQ(item->boundingBox().size.width, box.size.width)
            << "hint " << hint << "'s hit box";
        EXPECT_FLOAT_EQ(item->boundingBox().size.height, box.size.height)
            << "hint " << hint << "'s hit box";
    }
}

TEST_F(PlayControlsTest, ZoomInAndOutChangeTheScaleContentSizeAndOffset) {
    startPlay(0, 0, 1);
    run("wait 5");
    HudLayer* layer = hud();
    engine::ScrollView* view = playLayer()->scrollView;
    const engine::Vec2 offsetBefore = view->contentOffset();
    tapItem(layer->zoomInItem);
    EXPECT_FLOAT_EQ(view->scale(), 1.5f);
    // The zoomed content is 1274 x 811: 1.4 x 960 is 1344 less 70, and 1.4 x 640 is 896 less 85.
    // The 1.4 here is separate from the view's scale of 1.5.
    EXPECT_EQ(view->contentSize(), engine::Size(1.4f * 960 - 70, 1.4f * 640 - 85));
    EXPECT_EQ(view->anchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(view->contentOffset(), offsetBefore) << "zooming in keeps the offset";
    EXPECT_FALSE(layer->zoomInItem->isVisible());
    EXPECT_TRUE(layer->zoomOutItem->isVisible());
    screenshot("zoomed-in");

    // Cleared first, so the 1 expected below can only come from the zoom out.
    GameScene::scrolldetected = 0;
    tapItem(layer->zoomOutItem);
    EXPECT_FLOAT_EQ(view->scale(), 1.0f);
    EXPECT_EQ(view->contentSize(), engine::Size(960, 640));
    EXPECT_EQ(view->contentOffset(), engine::Vec2(0, -120)) << "the top-left of the picture";
    EXPECT_EQ(GameScene::scrolldetected, 1);
    const int wrong = GameManager::instance()->wrongClicks;
    run("tap 20 600");
    EXPECT_EQ(GameManager::instance()->wrongClicks, wrong)
        << "a miss right after a zoom out is free";
}

TEST_F(PlayControlsTest, APauseHoldsTheClockAndTheZoomStillWorks) {
    startPlay(0, 0, 1);
    // The extra 0.05 s keeps the pause away from a tick of the clock, so the one second waited
    // after the resume holds exactly one tick.
    run("wait 2.05");
    HudLayer* layer = hud();
    GameManager* gm = GameManager::instance();
    layer->pauseCallback(nullptr);
    const int atPause = gm->remainingTime;
    EXPECT_TRUE(playLayer()->paused);
    EXPECT_FALSE(layer->hudMenu->isEnabled());
    ASSERT_NE(dialog(HudLayer::kPauseDialogTag), nullptr);
    run("wait 0.05");  // draw a frame with the dialog
    screenshot("pause-dialog");
    run("wait 10");
    EXPECT_EQ(gm->remainingTime, atPause);
    // The zoom button still answers although hudMenu is disabled by the pause.
    tapItem(layer->zoomInItem);
    EXPECT_FLOAT_EQ(playLayer()->scrollView->scale(), 1.5f) << "the zoom menu is not paused";
    const int wrong = gm->wrongClicks;
    run("tap 20 600\ntap 20 600");
    EXPECT_EQ(gm->wrongClicks, wrong) << "taps do nothing while paused";
    // Resume is the second button of the pause dialog's menu.
    tapItem(dialogButtons(HudLayer::kPauseDialogTag)[1]);
    EXPECT_FALSE(playLayer()->paused);
    EXPECT_EQ(dialog(HudLayer::kPauseDialogTag), nullptr);
    // Only the second after the resume may count, so the 10 s spent in the dialog must not be
    // taken off now.
    run("wait 1.0");
    EXPECT_EQ(gm->remainingTime, atPause - 1);
}

TEST_F(PlayControlsTest, TheSoundBoxSilencesTheGatedEffectsOnly) {
    startPlay(0, 0, 1);
    run("wait 5");
    HudLayer* layer = hud();
    layer->pauseCallback(nullptr);
    tapItem(dialogButtons(HudLayer::kPauseDialogTag)[2]);  // settings
    ASSERT_EQ(dialog(HudLayer::kPauseDialogTag), nullptr);
    ASSERT_NE(dialog(HudLayer::kSettingsDialogTag), nullptr);
    // These pointers belong to the open settings dialog, so they are used only before its back
    // button is tapped.
    auto boxes = checkBoxes(HudLayer::kSettingsDialogTag);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0]->isSelected());
    EXPECT_TRUE(boxes[1]->isSelected());
    screenshot("settings-dialog");
    tapItem(boxes[0]);
    EXPECT_FALSE(GameManager::instance()->soundOn);
    tapItem(boxes[1]);
    EXPECT_FALSE(GameManager::instance()->musicOn);
    // Back leads to a fresh pause dialog; the game stays paused.
    tapItem(dialogButtons(HudLayer::kSettingsDialogTag)[0]);
    ASSERT_NE(dialog(HudLayer::kPauseDialogTag), nullptr);
    EXPECT_TRUE(playLayer()->paused);
    tapItem(dialogButtons(HudLayer::kPauseDialogTag)[1]);  // resume

    // The dialog taps above may have logged sounds of their own, so the log is emptied before
    // counting. Two misses and a find then give both the wrong and the correct effect a reason to
    // play.
    harness->events().clear();
    run("tap 20 600\ntap 20 600\nfind 0");
    EXPECT_EQ(countEvents("audio", "file", "wrong.mp3"), 0u);
    EXPECT_EQ(countEvents("audio", "file", "correct.mp3"), 0u);
    EXPECT_EQ(countEvents("audio", "file", "Click.mp3"), 0u);
    EXPECT_GE(GameManager::instance()->wrongClicks, 1) << "the penalty still counts";
}

TEST_F(PlayControlsTest, LeavingForTheMainMenuAsksForAnAdvertisementEveryTime) {
    // Two rounds tell this rule from the hint's, where only every second use asks for an
    // advertisement.
    for (int round = 1; round <= 2; ++round) {
        startPlay(0, 0, 1);
        run("wait 1");
        hud()->pauseCallback(nullptr);
        // Counted after the pause opens, so the difference of one belongs to the main menu button
        // alone.
        const size_t before = countEvents("host", "method", "showAdPopup");
        tapItem(dialogButtons(HudLayer::kPauseDialogTag)[0]);
        EXPECT_EQ(countEvents("host", "method", "showAdPopup"), before + 1);
        run("wait 0.6");
        EXPECT_EQ(runningSceneName(), "MainMenuScene");
    }
}

TEST_F(PlayControlsTest, ThePictureStripShowsTheItemsToFindAndFollowsEveryFind) {
    startPlay(0, 1, 0);
    GameManager* gm = GameManager::instance();
    auto* list = dynamic_cast<ItemListView*>(hud()->childByTag(HudLayer::kItemListTag));
    ASSERT_NE(list, nullptr);
    auto* table = dynamic_cast<engine::TableView*>(list->childByTag(ItemListView::kTableTag));
    ASSERT_NE(table, nullptr);
    // The number of cells, each checked to show its item's real picture.
    auto shownFrames = [&] {
        size_t cells = 0;
        // The table gives null past its last cell, which ends the count. Calling this again after
        // each find reads the cells afresh, so a strip that was not updated shows as a wrong
        // count.
        for (; table->cell(cells); ++cells) {
            auto* picture = dynamic_cast<engine::Sprite*>(
                table->cell(cells)->childByTag(ItemListView::kPictureTag));
            EXPECT_TRUE(picture && !picture->isPlaceholder()) << "cell " << cells;
        }
        return cells;
    };
    EXPECT_EQ(shownFrames(), gm->selectedLevel.findList.size());
    screenshot("picture-strip");
    run("wait 5");
    // Checked after every single find down to an empty list, so a strip that falls behind is
    // caught at the find where it happens.
    while (gm->TotalItemsRemaining() > 0) {
        run("find 0");
        EXPECT_EQ(shownFrames(), gm->selectedLevel.findList.size());
    }
    EXPECT_EQ(shownFrames(), 0u);
    screenshot("picture-strip-empty");
}

// A play scene replaced by another before it ever ran leaves no observer behind: the next
// find must reach only the heads-up layer and strip on the stage.
TEST_F(PlayControlsTest, APlaySceneThatNeverRanLeavesNoObserverBehind) {
    startPlay(0, 1, 0);
    // No frame is run between the two calls, so the scene made here is dropped while still waiting
    // for its turn.
    engine::Stage::instance()->replaceScene(GameScene::createScene());
    engine::Stage::instance()->replaceScene(GameScene::createScene());
    run("wait 5");
    // Looked up only after the wait, when the last scene is on the stage; the layers of the play
    // started first are no longer the ones to check.
    auto* list = dynamic_cast<ItemListView*>(hud()->childByTag(HudLayer::kItemListTag));
    ASSERT_NE(list, nullptr);
    GameManager* gm = GameManager::instance();
    const int remaining = gm->TotalItemsRemaining();
    run("find 0");
    // A drop of exactly one also shows that the find was handled once, even though three play
    // scenes were created.
    EXPECT_EQ(gm->TotalItemsRemaining(), remaining - 1);
    auto* table = dynamic_cast<engine::TableView*>(list->childByTag(ItemListView::kTableTag));
    ASSERT_NE(table, nullptr);
    size_t cells = 0;
    while (table->cell(cells))
        ++cells;
    EXPECT_EQ(cells, gm->selectedLevel.findList.size())
        << "the strip on the stage followed the find";
}

}  // namespace
