#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "GameManager.h"
#include "GameScene.h"
#include "Item.h"
#include "ItemSpotter.h"
#include "tests/support/PlayFixture.h"

// Which taps the play judges as taps on the picture: a tap on an item that
// was just found is never charged.
namespace {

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
    Item* item = gm->selectedLevel.findList[k];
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
