// Every shipped level is reached by taps from the main menu: category 0 through play, the
// others through the level selection's categories button and the category screen; a locked
// level once the level before it is won.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ButtonFinder.h"
#include "engine/scene/Label.h"
#include "engine/Stage.h"
#include "engine/ui/ImageMenuItem.h"
#include "GameManager.h"
#include "LevelData.h"
#include "LevelSelectionScene.h"
#include "MainMenuScene.h"
#include "tests/scenarios/MenuPoints.h"
#include "tests/scenarios/MenuScreenFixture.h"
#include "tests/support/PlayFixture.h"

namespace {

using engine::Vec2;

using menupoints::place;

std::vector<std::string> codesOf(const std::vector<Level>& levels) {
    std::vector<std::string> codes;
    for (const Level& level : levels)
        codes.push_back(level.levelCode);
    return codes;
}

class LevelReachTest : public testsupport::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        engine::Stage::instance()->replaceScene(MainMenuScene::createScene());
        harness->advance(0.1);
        GameManager::instance()->LoadCategoryListFromFile();
        catalogue = GameManager::instance()->categories;
        ASSERT_GE(catalogue.size(), 2u) << "the shipped catalogue has several categories";
    }
    // Taps the button showing `picture` and lets `seconds` pass.
    void tapButton(const char* picture, double seconds) {
        engine::ImageMenuItem* button = ButtonFinder::find(runningScene(), picture);
        ASSERT_NE(button, nullptr) << "a " << picture << " button on " << runningSceneName();
        harness->tap(ButtonFinder::middle(*button));
        harness->advance(seconds);
    }
    // The levels the level selection on the stage shows, by their codes.
    std::vector<std::string> levelsShown() const {
        auto* screen = menutest::runningLayer<LevelSelectionScene>();
        return screen ? codesOf(screen->levels) : std::vector<std::string>{};
    }
    // On a level selection just shown, turns to the page of icon `index` by the arrow and
    // taps the icon; true when the tap leads to the difficulty screen.
    bool tapLevel(int index) {
        for (int page = 0; page < index / 6; ++page)
            tapButton("level_next.png", 0.35);
        harness->events().clear();
        harness->tap(place(index));
        harness->advance(0.15);  // the icon reports 0.1 s after the tap
        const auto transitions = harness->events().eventsOfKind("transition");
        return transitions.size() == 1 && transitions[0].text("to") == "ChooseDifficulty";
    }
    // The level selection of the selected category, as the category screen shows it.
    void showLevelSelection() {
        engine::Stage::instance()->replaceScene(LevelSelectionScene::createScene());
        harness->runFrame();
    }
    std::string lockNotice() const {
        auto* notice = dynamic_cast<engine::Label*>(
            runningScene()->childByTag(LevelSelectionScene::kLockNoticeTag));
        return notice ? notice->string() : "";
    }

    std::vector<Category> catalogue;
};

TEST_F(LevelReachTest, PlayAndTheCategoriesButtonLeadToTheLevelsOfEveryCategory) {
    tapButton("PlayButton.png", 1.1);
    ASSERT_EQ(runningSceneName(), "LevelSelectionScene");
    EXPECT_EQ(levelsShown(), codesOf(catalogue[0].levels)) << "play opens category 0";
    for (size_t c = 1; c < catalogue.size(); ++c) {
        SCOPED_TRACE(catalogue[c].categoryName);
        tapButton("CategoriesButton.png", 0.05);
        ASSERT_EQ(runningSceneName(), "CategorySelectionScene");
        for (size_t step = 0; step < c; ++step)
            tapButton("level_next.png", 0.35);
        tapButton("SelectButton.png", 0.05);
        ASSERT_EQ(runningSceneName(), "LevelSelectionScene");
        EXPECT_EQ(levelsShown(), codesOf(catalogue[c].levels));
    }
}

TEST_F(LevelReachTest, EveryIconOfEveryCategoryLeadsToItsLevelOnceTheLevelBeforeIsWon) {
    GameManager* gm = GameManager::instance();
    size_t lockedOnes = 0;
    for (size_t c = 0; c < catalogue.size(); ++c) {
        gm->SetSelectedCategory(static_cast<int>(c));
        for (size_t i = 0; i < catalogue[c].levels.size(); ++i) {
            const Level& level = catalogue[c].levels[i];
            SCOPED_TRACE(catalogue[c].categoryName + " / " + level.levelName);
            showLevelSelection();
            if (level.locked) {
                ++lockedOnes;
                EXPECT_FALSE(tapLevel(static_cast<int>(i))) << "a locked level stays";
                const Level* before =
                    LevelData::levelBefore(catalogue, static_cast<int>(c), static_cast<int>(i));
                ASSERT_NE(before, nullptr);
                EXPECT_EQ(lockNotice(), "Level Locked\nWin " + before->levelName + " to open it");
                LevelData::recordWin(*before, 0, 100);  // as its level end would
                showLevelSelection();
            }
            EXPECT_TRUE(tapLevel(static_cast<int>(i)));
            EXPECT_EQ(gm->GetSelectedLevel().levelCode, level.levelCode);
        }
    }
    EXPECT_GT(lockedOnes, 0u) << "the catalogue ships a locked level, opened by a win";
}

}  // namespace
