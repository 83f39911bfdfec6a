// Every shipped level is won by tapping its items where a player sees them:
// the clutter that covers part of each item leaves it in view and tappable.

#include <gtest/gtest.h>

#include <string>

#include "GameManager.h"
#include "GameScene.h"
#include "tests/support/PlayFixture.h"

namespace {

// Reads no pixels: plays on the small surface.
class EveryLevelWinTest : public testsupport::PlayFixture {
protected:
    EveryLevelWinTest() : PlayFixture(smallSurface()) {}
};

TEST_F(EveryLevelWinTest, AnEasyPlayOfEachShippedLevelIsWonByFindingEveryItem) {
    GameManager* gm = GameManager::instance();
    gm->LoadCategoryListFromFile();
    ASSERT_FALSE(gm->categories.empty()) << "the shipped catalogue must load";
    for (size_t c = 0; c < gm->categories.size(); ++c) {
        for (size_t l = 0; l < gm->categories[c].levels.size(); ++l) {
            gm->SetSelectedCategory(static_cast<int>(c));
            gm->SetSelectedLevelIndex(static_cast<int>(l));
            gm->difficulty = 0;
            gm->findDivisor = 1.0f;
            gm->mode = 0;
            engine::Stage::instance()->replaceScene(GameScene::createScene());
            harness->runFrame();
            const std::string level = gm->selectedLevel.levelName;
            SCOPED_TRACE(level);
            const int total = gm->TotalItemsRemaining();
            ASSERT_GT(total, 0) << "the level must have items";
            run("wait 5");  // past the intro pan
            // A drag that ends on a wanted item finds it too: at most one find per item.
            for (int i = 0; i < total && gm->TotalItemsRemaining() > 0; ++i)
                run("find 0\nwait 0.1");
            EXPECT_EQ(gm->TotalItemsRemaining(), 0) << "every item of " << level << " is found";
            EXPECT_EQ(gm->wrongClicks, 0) << "no tap on an item of " << level << " missed it";
            EXPECT_FALSE(gm->timeUp) << level << " is won before its time is up";
        }
    }
}

}  // namespace
