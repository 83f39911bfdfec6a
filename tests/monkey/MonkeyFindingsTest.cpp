// Faults the monkey found, each cut down to a direct test. The comment of each
// names the run that met it first (seed, event count, the event).

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/scene/SpriteFrameCache.h"
#include "engine/Stage.h"
#include "GameManager.h"
#include "Item.h"
#include "LevelEndScene.h"
#include "tests/support/PlayFixture.h"

namespace {

using MonkeyFindingsTest = testsupport::PlayFixture;

// Every item of the level can still be shown in the picture strip.
void expectEveryListPicture(const char* after) {
    const auto& frames = engine::Stage::instance()->spriteFrameCache();
    const Level& level = GameManager::instance()->selectedLevel;
    ASSERT_FALSE(level.itemList.empty());
    for (const Item* item : level.itemList) {
        EXPECT_NE(frames.spriteFrameByName(item->listFrameName), nullptr)
            << "after " << after << ": no picture \"" << item->listFrameName << "\" for the strip";
    }
}

// Seed 11, 10,000 events, event 6214: after the restart button of the level
// end screen, the picture strip had lost the pictures of the items not shown
// yet ("No sprite frame named "O-Pill"" once an item was found). The new play
// was made before the cached data was purged, so the purge took the pictures
// that no sprite showed at that moment.
TEST_F(MonkeyFindingsTest, RestartAndNextKeepThePicturesOfTheItemsStillToFind) {
    startPlay(0, 1, 0);
    const std::pair<const char*, void (LevelEndScene::*)(engine::Ref*)> buttons[] = {
        {"restart", &LevelEndScene::restart}, {"next", &LevelEndScene::next}};
    for (const auto& [name, press] : buttons) {
        GameManager::instance()->remainingTime = 0;  // time is up at the next ticks
        run("wait 3");
        ASSERT_EQ(runningSceneName(), "LevelEndScene");
        (levelEnd(runningScene())->*press)(nullptr);
        run("wait 1.1");
        ASSERT_EQ(runningSceneName(), "GameScene");
        expectEveryListPicture(name);
    }
}

}  // namespace
