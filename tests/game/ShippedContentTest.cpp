/*
 * Goes through the shipped categories and loads each level through GameManager, then compares the
 * result with the level's own layout file. GameManager is one shared instance, so the fixture
 * resets it on both sides of the test. The order within a round matters: clear the recorded
 * events, select the level, load its items, check them, and only then run a frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/Stage.h"
#include "GameManager.h"
#include "Item.h"
#include "tests/support/StageFixture.h"

namespace {

// Every shipped level loads through the game's own loader: all its items,
// each with its list picture, and not one complaint in the log.
class ShippedContentTest : public testsupport::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        GameManager::instance()->reset();
    }
    void TearDown() override {
        // The reverse of SetUp: the manager is reset before the base fixture takes down what it
        // set up.
        GameManager::instance()->reset();
        StageFixture::TearDown();
    }
};

TEST_F(ShippedContentTest, EveryLevelLoadsAllItsItemsWithoutALogLine) {
    GameManager* gm = GameManager::instance();
    gm->LoadCategoryListFromFile();
    ASSERT_GE(gm->categories.size(), 3u);
    EXPECT_GE(gm->categories[0].levels.size(), 9u);
    // With a divisor of 1 the number of items remaining is expected to equal the whole item list,
    // as checked below.
    gm->findDivisor = 1.0f;
    int levels = 0;
    for (size_t c = 0; c < gm->categories.size(); ++c) {
        gm->SetSelectedCategory(static_cast<int>(c));
        for (size_t l = 0; l < gm->categories[c].levels.size(); ++l) {
            // Old events are dropped first, so a log line found after loading belongs to this
            // level.
            harness->events().clear();
            gm->SetSelectedLevelIndex(static_cast<int>(l));
            gm->LoadLevelItems();
            const Level& level = gm->selectedLevel;
            const std::string where = level.levelName + " (" + level.coordinatesFile + ")";
            // The layout is read a second time, apart from the loader. An item the loader left out
            // then shows as a list shorter than the file's "objects".
            auto layout = engine::FileUtils::instance().readPlist(level.coordinatesFile);
            ASSERT_TRUE(layout.ok()) << layout.error;
            EXPECT_EQ(level.itemList.size(), layout.value["objects"].asDictionary().size())
                << where;
            EXPECT_GE(level.itemList.size(), 12u) << where;
            EXPECT_LE(level.itemList.size(), 20u) << where;
            EXPECT_EQ(gm->TotalItemsRemaining(), static_cast<int>(level.itemList.size())) << where;
            auto& frames = engine::Stage::instance()->spriteFrameCache();
            for (const Item* item : level.itemList) {
                EXPECT_NE(frames.spriteFrameByName(item->listFrameName), nullptr)
                    << where << ": " << item->listFrameName;
            }
            for (const auto& e : harness->events().eventsOfKind("log")) {
                ADD_FAILURE() << where << " logged: " << e.text("text");
            }
            EXPECT_TRUE(engine::FileUtils::instance().exists(level.backgroundName)) << where;
            EXPECT_TRUE(engine::FileUtils::instance().exists(level.levelIcon)) << where;
            ++levels;
            // All use of the item pointers has to be finished before this frame.
            harness->runFrame();  // the items go with the pool
        }
    }
    // A lower bound on the rounds made, so that the test can't pass by finding hardly any levels
    // to check.
    EXPECT_GE(levels, 21);
}

}  // namespace
