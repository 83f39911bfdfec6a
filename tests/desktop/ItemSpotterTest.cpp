/*
 * Plays the first level headless and checks how ItemSpotter picks points on the screen for tapping
 * or dragging towards items. Tests get a spotter from startedPlay(), ask it for a point, then send
 * real touches through the harness and read the outcome from GameManager's remaining items and
 * wrong clicks. Points are in stage coordinates, while item positions and boxes are in the play
 * layer's space, so tests convert between the two. An item without a tappable point is first
 * dragged into view by dragUntilTappable().
 */
#include <gtest/gtest.h>

#include <optional>

#include "ButtonFinder.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/ScrollView.h"
#include "GameManager.h"
#include "GameScene.h"
#include "HudLayer.h"
#include "Item.h"
#include "ItemSpotter.h"
#include "tests/support/PlayFixture.h"

namespace {

using engine::Vec2;

class ItemSpotterTest : public testsupport::PlayFixture {
protected:
    // An easy picture play of the first level, past its intro pan.
    ItemSpotter startedPlay() {
        startPlay(0, 0, 0);
        // The wait lets the intro pan finish; until then the picture is moving and a computed
        // point would soon be out of date.
        run("wait 5");
        std::optional<ItemSpotter> spotter = ItemSpotter::ofRunningPlay();
        EXPECT_TRUE(spotter);
        return *spotter;
    }

    // Drags as the find command does, until the item can be tapped; the drags it took.
    int dragUntilTappable(const ItemSpotter& spotter, const Item& item) {
        int drags = 0;
        // tapPoint() is asked again after each drag, since one drag may not be enough. The limit
        // ends the loop if the item never becomes tappable, and the caller then sees kMaxDrags
        // returned.
        while (!spotter.tapPoint(item) && drags < ItemSpotter::kMaxDrags) {
            const ItemSpotter::Drag drag = spotter.dragTowards(item);
            EXPECT_TRUE(spotter.isInView(drag.from)) << "the finger goes down on the picture";
            EXPECT_TRUE(spotter.isInView(drag.to)) << "and stays on it";
            harness->drag(drag.from, drag.to, ItemSpotter::kDragSeconds);
            // The picture can go on moving after the finger is lifted, so the next point is
            // computed once it has come to rest.
            while (spotter.isMoving())
                harness->runFrame();
            ++drags;
        }
        return drags;
    }
};

TEST_F(ItemSpotterTest, FindsNoPlayOutsideAPlay) {
    EXPECT_FALSE(ItemSpotter::ofRunningPlay()) << "the splash is on the stage";
    EXPECT_EQ(ItemSpotter::entry(0), nullptr) << "no level is loaded";
}

TEST_F(ItemSpotterTest, AnItemInViewIsTappedAtItsCentreAndATapThereFindsIt) {
    ItemSpotter spotter = startedPlay();
    EXPECT_EQ(&spotter.playLayer(), playLayer());
    GameManager* gm = GameManager::instance();
    // An index one past the list gives null, which is also what ends the search loop below.
    ASSERT_EQ(ItemSpotter::entry(gm->selectedLevel.findList.size()), nullptr);
    for (size_t i = 0; i < gm->selectedLevel.findList.size(); ++i) {
        EXPECT_EQ(ItemSpotter::entry(i), gm->selectedLevel.findList[i]);
    }
    // The first entry of the find list whose centre shows.
    const Item* shown = nullptr;
    for (size_t i = 0; const Item* item = ItemSpotter::entry(i); ++i) {
        if (spotter.isInView(ItemSpotter::drawnCentre(*item))) {
            shown = item;
            break;
        }
    }
    ASSERT_NE(shown, nullptr) << "some wanted item shows at the start";
    const std::optional<Vec2> at = spotter.tapPoint(*shown);
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, ItemSpotter::drawnCentre(*shown));
    EXPECT_TRUE(spotter.isOnAnItem(*at));
    // Taken before the tap: a correct find lowers the count by one and leaves wrongClicks at zero,
    // so the two checks together tell a find from a miss.
    const int before = gm->TotalItemsRemaining();
    harness->tap(*at);
    EXPECT_EQ(gm->TotalItemsRemaining(), before - 1);
    EXPECT_EQ(gm->wrongClicks, 0);
}

TEST_F(ItemSpotterTest, AnItemAboveTheViewNeedsADragAndThenCanBeTapped) {
    ItemSpotter spotter = startedPlay();
    // At the start the picture's top strip lies above the view.
    const Item* hidden = nullptr;
    // Searches all the level's items, not just the wanted ones, because this test is about
    // reaching an item and never taps it.
    for (const Item* item : GameManager::instance()->selectedLevel.itemList) {
        if (ItemSpotter::drawnCentre(*item).y > 640) {
            hidden = item;
            break;
        }
    }
    ASSERT_NE(hidden, nullptr) << "the first level has an item in its top strip";
    EXPECT_FALSE(spotter.tapPoint(*hidden));
    const int drags = dragUntilTappable(spotter, *hidden);
    EXPECT_GE(drags, 1);
    EXPECT_LE(drags, ItemSpotter::kMaxDrags);
    const std::optional<Vec2> at = spotter.tapPoint(*hidden);
    ASSERT_TRUE(at);
    EXPECT_TRUE(spotter.isInView(*at));
}

TEST_F(ItemSpotterTest, TheButtonsOfTheHeadsUpLayerAreNotThePicture) {
    ItemSpotter spotter = startedPlay();
    // The zoom button is the telling case: its middle is in the picture's view and under a button
    // at once, so the two questions need separate answers.
    const Vec2 zoom = ButtonFinder::middle(*hud()->zoomInItem);
    struct Case {
        Vec2 point;
        bool inView;
        bool underAButton;
    };
    const Case cases[] = {
        {zoom, true, true},             // the zoom button lies over the picture
        {Vec2(480, 380), true, false},  // the middle of the picture
        {Vec2(480, 60), false, false},  // the strip of the heads-up layer
        {ButtonFinder::middle(*hud()->hintItem), false, true},
        {Vec2(480, 700), false, false},  // above the screen
        {Vec2(-10, 380), false, false},  // left of it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(spotter.isInView(c.point), c.inView) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(spotter.isUnderAButton(c.point), c.underAButton)
            << c.point.x << ", " << c.point.y;
        // Tappable means in view and not under a button. The zoom point gives true && !true, so
        // false; the middle of the picture gives true && !false, so true.
        EXPECT_EQ(spotter.isTappable(c.point), c.inView && !c.underAButton)
            << c.point.x << ", " << c.point.y;
    }
}

TEST_F(ItemSpotterTest, AnItemUnderAButtonIsTappedBesideItAndTheButtonIsLeftAlone) {
    ItemSpotter spotter = startedPlay();
    Item* item = ItemSpotter::entry(0);
    ASSERT_NE(item, nullptr);
    // Put the wanted item under the zoom button, larger than the button.
    GameScene& layer = spotter.playLayer();
    // The button's middle is a stage point, but the item is placed in the layer's space, so it has
    // to be converted first.
    item->setPosition(layer.convertToNodeSpace(ButtonFinder::middle(*hud()->zoomInItem)));
    // Three times its usual scale makes the item stick out from under the button, leaving a part
    // of it that can be tapped.
    item->setScale(3 * item->itemScale);
    harness->runFrame();
    ASSERT_TRUE(spotter.isUnderAButton(ItemSpotter::drawnCentre(*item)));
    const std::optional<Vec2> at = spotter.tapPoint(*item);
    ASSERT_TRUE(at);
    EXPECT_NE(*at, ItemSpotter::drawnCentre(*item));
    // The chosen point has moved off the centre but must still lie in the item's box, or the tap
    // would find nothing.
    EXPECT_TRUE(item->boundingBox().containsPoint(layer.convertToNodeSpace(*at)));
    const int before = GameManager::instance()->TotalItemsRemaining();
    harness->tap(*at);
    EXPECT_EQ(GameManager::instance()->TotalItemsRemaining(), before - 1) << "found";
    EXPECT_TRUE(hud()->zoomInItem->isVisible()) << "and the picture was not zoomed";
}

TEST_F(ItemSpotterTest, ATapWhereNoItemLiesIsAWrongTap) {
    ItemSpotter spotter = startedPlay();
    std::optional<Vec2> empty;
    // Scans the picture in steps of 7 points for a spot that is tappable but bears no item. The
    // `!empty` in both conditions ends both loops at the first hit.
    for (float y = 140; y < 630 && !empty; y += 7) {
        for (float x = 10; x < 950 && !empty; x += 7) {
            if (spotter.isTappable(Vec2(x, y)) && !spotter.isOnAnItem(Vec2(x, y)))
                empty = Vec2(x, y);
        }
    }
    ASSERT_TRUE(empty) << "the picture has a bare spot";
    // The field is static, so a value set by an earlier drag can outlast the scene that set it.
    GameScene::scrolldetected = 0;  // no drag just before it
    harness->tap(*empty);
    EXPECT_EQ(GameManager::instance()->wrongClicks, 1);
}

}  // namespace
