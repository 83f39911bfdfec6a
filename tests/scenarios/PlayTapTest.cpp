#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ButtonFinder.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "GameManager.h"
#include "GameScene.h"
#include "HudLayer.h"
#include "Item.h"
#include "ItemSpotter.h"
#include "tests/support/PlayFixture.h"

// Which taps the play judges as taps on the picture: those on the heads-up
// bar never are, and a tap on an item that was just found is never charged.
namespace {

// A spot of the heads-up bar along the bottom of the screen, in design units.
struct BarSpot {
    const char* name;
    engine::Vec2 at;
};

void PrintTo(const BarSpot& spot, std::ostream* out) {
    *out << spot.name;
}

class PannedPlayTest : public testsupport::PlayFixture {
protected:
    // A picture play past its intro pan, with the picture panned as far down as
    // it goes, so that its bottom strip lies under the bar.
    void SetUp() override {
        PlayFixture::SetUp();
        startPlay(0, 0, 0);
        run("wait 5\ndrag 480 400 480 200 0.5\nwait 2");
        ASSERT_NEAR(playLayer()->scrollView->contentOffset().y, -120, 1e-3)
            << "the picture's bottom strip must lie under the bar";
    }
    // Places a wanted item with its middle at `at`, on the screen.
    Item* wantedItemAt(engine::Vec2 at) {
        Item* item = GameManager::instance()->selectedLevel.findList.front();
        item->setPosition(item->position() + (at - ItemSpotter::drawnCentre(*item)));
        return item;
    }
    // Taps `at` right after a tap that cleared the scroll flag, so a miss would be charged.
    void tapWithTheScrollFlagClear(engine::Vec2 at) {
        GameScene::scrolldetected = 0;
        harness->tap(at);
    }
};

class BarTapTest : public PannedPlayTest, public ::testing::WithParamInterface<BarSpot> {};

TEST_P(BarTapTest, IsNeverATapOnThePictureUnderIt) {
    GameManager* gm = GameManager::instance();
    const engine::Vec2 at = GetParam().at;
    ASSERT_FALSE(ItemSpotter::ofRunningPlay()->isUnderAButton(at))
        << "a spot of the bar, not a button";
    const int remaining = gm->TotalItemsRemaining();

    Item* item = wantedItemAt(at);
    tapWithTheScrollFlagClear(at);
    EXPECT_EQ(gm->TotalItemsRemaining(), remaining) << "the item hidden under the bar is not found";
    EXPECT_EQ(gm->wrongClicks, 0) << "a tap on the bar over an item costs nothing";

    wantedItemAt(engine::Vec2(at.x, 400));
    tapWithTheScrollFlagClear(at);
    EXPECT_EQ(gm->wrongClicks, 0) << "a tap on the bar over bare picture costs nothing";
    EXPECT_EQ(countEvents("audio", "file", "wrong.mp3"), 0u);

    // The same item in view is found, so the taps above reached the game.
    tapWithTheScrollFlagClear(ItemSpotter::drawnCentre(*item));
    EXPECT_EQ(gm->TotalItemsRemaining(), remaining - 1) << "the item in view is found";
}

INSTANTIATE_TEST_SUITE_P(
    Spots, BarTapTest,
    ::testing::Values(BarSpot{"PictureStrip", {282, 40}}, BarSpot{"ItemsLeftPlate", {738, 45}},
                      BarSpot{"BetweenPauseAndStrip", {160, 60}}, BarSpot{"BottomEdge", {560, 1}},
                      BarSpot{"TopOfTheBar", {300, 119}}, BarSpot{"TimerTab", {420, 140}}),
    [](const ::testing::TestParamInfo<BarSpot>& spot) { return std::string(spot.param.name); });

TEST_F(PannedPlayTest, TheBarsButtonsStillTakeTheirTaps) {
    HudLayer* layer = hud();
    harness->tap(ButtonFinder::middle(*layer->hintItem));
    EXPECT_FALSE(layer->hintItem->isEnabled()) << "the hint button started a hint";
    run("wait 1.2");
    harness->tap(ButtonFinder::middle(*layer->zoomInItem));
    EXPECT_FLOAT_EQ(playLayer()->scrollView->scale(), 1.5f) << "the zoom-in button zoomed in";
    run("wait 0.2");
    for (engine::Node* button : layer->hudMenu->children()) {
        if (button != layer->hintItem)
            harness->tap(ButtonFinder::middle(*button));
    }
    EXPECT_TRUE(playLayer()->paused) << "the pause button paused the play";
}

// A moment after an item was found, with whether a tap on it then is charged.
struct FoundItemTap {
    const char* name;
    float secondsAfterTheFind;
    bool charged;
};

void PrintTo(const FoundItemTap& tap, std::ostream* out) {
    *out << tap.name;
}

class FoundItemTapTest : public testsupport::PlayFixture,
                         public ::testing::WithParamInterface<FoundItemTap> {
protected:
    // The first entry of the find list whose middle lies on no other item, so
    // that a tap there can only be about that item.
    size_t entryOnItsOwn() {
        GameScene* layer = playLayer();
        const auto& findList = GameManager::instance()->selectedLevel.findList;
        for (size_t k = 0; k < findList.size(); ++k) {
            const engine::Vec2 middle =
                layer->convertToNodeSpace(ItemSpotter::drawnCentre(*findList[k]));
            bool alone = true;
            for (engine::Node* child : layer->children()) {
                const bool isItem = child->tag() >= GameScene::kFirstItemTag &&
                                    child->tag() <= GameScene::kLastItemTag;
                alone = alone && (!isItem || child == findList[k] ||
                                  !child->boundingBox().containsPoint(middle));
            }
            if (alone)
                return k;
        }
        ADD_FAILURE() << "no entry of the find list lies on its own";
        return 0;
    }
};

TEST_P(FoundItemTapTest, IsChargedOnlyOnceTheItemIsGone) {
    startPlay(0, 0, 1);
    run("wait 5");
    GameManager* gm = GameManager::instance();
    const size_t k = entryOnItsOwn();
    // Held here, so that it can still be asked whether it is drawn once the play has let it go.
    const engine::RefPtr<Item> item(gm->selectedLevel.findList[k]);
    run("find " + std::to_string(k));
    ASSERT_EQ(item->parent(), playLayer()) << "the found item is still drawn, growing";
    const engine::Vec2 at = ItemSpotter::drawnCentre(*item);
    ASSERT_TRUE(ItemSpotter::ofRunningPlay()->isTappable(at));

    run("wait " + std::to_string(GetParam().secondsAfterTheFind));
    EXPECT_EQ(item->parent() != nullptr, !GetParam().charged) << "the item is drawn for 1.405 s";
    GameScene::scrolldetected = 0;  // as after a tap that found nothing
    const int wrong = gm->wrongClicks;
    harness->tap(at);
    EXPECT_EQ(gm->wrongClicks, wrong + (GetParam().charged ? 1 : 0))
        << (GetParam().charged ? "a tap where the item was is a miss"
                               : "a tap on the item just found is not charged");
}

INSTANTIATE_TEST_SUITE_P(Moments, FoundItemTapTest,
                         ::testing::Values(FoundItemTap{"WhileItGrows", 0.2f, false},
                                           FoundItemTap{"WhileItFades", 0.8f, false},
                                           FoundItemTap{"WhileItShrinks", 1.3f, false},
                                           FoundItemTap{"OnceItIsGone", 1.6f, true}),
                         [](const ::testing::TestParamInfo<FoundItemTap>& tap) {
                             return std::string(tap.param.name);
                         });

}  // namespace
