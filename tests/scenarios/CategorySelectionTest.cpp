/*
 * Runs the category screen over the real catalogue and checks its paging, the choice of a category
 * and the way back. The tests tap and drag at fixed points, then read the outcome from the nodes
 * found in SetUp, from GameManager and from the recorded events. A page index counted from 0 ties
 * it all together: it is the icon's tag, the lit dot, the grid's offset in screen widths and the
 * index of the category chosen. The last test takes the catalogue away and calls the menu handlers
 * directly.
 */
#include "CategorySelectionScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "engine/ui/Menu.h"
#include "GameManager.h"
#include "LevelIconLayer.h"
#include "LevelSelectionScene.h"
#include "PageDots.h"
#include "SlidingMenuGrid.h"
#include "tests/scenarios/MenuScreenFixture.h"

namespace {

using engine::Vec2;
using menutest::runningSceneName;

const Vec2 kCategoryNextArrow(880, 320);
const Vec2 kCategoryPrevArrow(80, 320);
// The x comes to about 864.9, near the right edge of the 960 wide screen.
const Vec2 kSelect(960 / 1.11f, 64);
const Vec2 kCategoryBack(96, 64);
const Vec2 kPicture(480, 320);

// The category screen over the shipped catalogue (three categories).
class CategorySelectionTest : public menutest::MenuScreenFixture {
protected:
    void SetUp() override {
        MenuScreenFixture::SetUp();
        engine::Scene* scene = runScene(CategorySelectionScene::createScene());
        screen = static_cast<CategorySelectionScene*>(scene->children().front());
        grid = static_cast<SlidingMenuGrid*>(screen->childByTag(CategorySelectionScene::kGridTag));
        // A dynamic_cast gives null both for a missing tag and for a node of another type, so the
        // check below covers either case before a test uses the dots.
        dots = dynamic_cast<PageDots*>(screen->childByTag(CategorySelectionScene::kPageDotsTag));
        ASSERT_NE(dots, nullptr) << "three categories, three pages: the dots show";
    }

    // These point into the scene that SetUp ran. When a test runs another scene, as the last one
    // does, it must look up again each pointer it goes on using.
    CategorySelectionScene* screen = nullptr;
    SlidingMenuGrid* grid = nullptr;
    PageDots* dots = nullptr;
};

TEST_F(CategorySelectionTest, EachPageShowsOneCategoryUnderItsName) {
    std::string error;
    EXPECT_TRUE(harness->screenshot(outputFolder() + "/category-selection.png", &error)) << error;
    ASSERT_EQ(gm->categories.size(), 3u) << "the screen loads the catalogue";
    EXPECT_EQ(screen->categoryCount, 3);
    EXPECT_EQ(screen->pageCounter, 1);
    ASSERT_EQ(grid->getPageCount(), 3);
    const auto& icons = grid->getItemMenu()->children();
    ASSERT_EQ(icons.size(), 3u);
    std::vector<engine::Label*> captions;
    // The captions are picked out by type and kept in child order, which the loop below relies on
    // to pair caption i with icon i and category i.
    for (engine::Node* child : grid->children()) {
        if (auto* label = dynamic_cast<engine::Label*>(child))
            captions.push_back(label);
    }
    ASSERT_EQ(captions.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(icons[i]->tag(), i);
        EXPECT_EQ(icons[i]->scale(), 1.1f);
        // Pages lie side by side, one screen width apart: the icons' centres are at x 480, 1440
        // and 2400.
        EXPECT_EQ(icons[i]->position(), Vec2(480 + 960.0f * i, 320));
        EXPECT_EQ(captions[i]->string(), gm->categories[i].categoryName);
        EXPECT_EQ(captions[i]->dimensions(), engine::Size(400, 260));
        // Just above the page's item block (1 row x 50 around y 320).
        EXPECT_EQ(captions[i]->position(), Vec2(480 + 960.0f * i, 320 + 25 + 130));
    }
}

TEST_F(CategorySelectionTest, TheArrowsCycleThroughThePages) {
    struct Step {
        Vec2 arrow;
        int page;  // grid page afterwards, from 0
    };
    // Covers the wrap at both ends: next from page 2 gives 0, and previous from page 0 gives 2.
    const Step steps[] = {{kCategoryNextArrow, 1}, {kCategoryNextArrow, 2}, {kCategoryNextArrow, 0},
                          {kCategoryNextArrow, 1}, {kCategoryPrevArrow, 0}, {kCategoryPrevArrow, 2},
                          {kCategoryPrevArrow, 1}};
    size_t expectedClicks = 0;
    for (const Step& step : steps) {
        tapAndSettle(step.arrow);
        EXPECT_EQ(grid->getCurrentPage(), step.page);
        // The whole grid slides left by 960 for each page, so page 2 is shown at x -1920.
        EXPECT_EQ(grid->position(), Vec2(-960.0f * step.page, 0));
        EXPECT_EQ(dots->litPage(), step.page) << "the lit dot is the page shown";
        // The comparison adds 1 or 0: the four next steps come first and bring the count to 4,
        // where the three previous steps leave it.
        expectedClicks += step.arrow == kCategoryNextArrow;  // the previous arrow is silent
        EXPECT_EQ(clicks(), expectedClicks);
    }
}

TEST_F(CategorySelectionTest, TheChoiceIsTheCategoryOnThePageShown) {
    for (int i = 0; i < 2; ++i) {
        harness->drag({800, 580}, {300, 580}, 0.2);
        harness->advance(0.4);
    }
    ASSERT_EQ(grid->getCurrentPage(), 2);
    EXPECT_EQ(dots->litPage(), 2) << "the dots follow a swipe";
    // This counter still says 1 after two swipes, while the choice below must be 2: the page comes
    // from the grid, not from here.
    EXPECT_EQ(screen->pageCounter, 1);
    tapAndSettle(kSelect);
    EXPECT_EQ(gm->selectedCategoryIndex, 2);
    ASSERT_EQ(runningSceneName(), "LevelSelectionScene");
    auto* levels = static_cast<LevelSelectionScene*>(
        engine::Stage::instance()->runningScene()->children().front());
    ASSERT_EQ(levels->levels.size(), gm->categories[2].levels.size());
    EXPECT_EQ(levels->levels[0].levelName, gm->categories[2].levels[0].levelName);
    EXPECT_THAT(harness->events().eventsOfKind("transition"), ::testing::IsEmpty());
    EXPECT_EQ(clicks(), 1u);
}

TEST_F(CategorySelectionTest, TheDotsSitUnderThePictureAndASwipeTooShortSpringsBack) {
    ASSERT_EQ(dots->pageCount(), 3);
    EXPECT_EQ(dots->position(), Vec2(480, 640 / 4.5f));
    EXPECT_EQ(dots->litPage(), 0);
    std::string error;
    tapAndSettle(kCategoryNextArrow);
    EXPECT_TRUE(harness->screenshot(outputFolder() + "/category-selection-page-2.png", &error))
        << error;
    harness->drag({500, 580}, {492, 580}, 0.2);  // 8 units: not beyond the dead zone
    harness->advance(0.4);
    EXPECT_EQ(grid->getCurrentPage(), 1);
    EXPECT_EQ(grid->position(), Vec2(-960, 0)) << "back where it was, not left 8 units off";
    EXPECT_EQ(dots->litPage(), 1);
}

TEST_F(CategorySelectionTest, TappingThePictureChoosesItsPageAndLogsItsTag) {
    tapAndSettle(kCategoryNextArrow);
    tapAndSettle(kPicture);
    EXPECT_EQ(gm->selectedCategoryIndex, 1);
    EXPECT_EQ(runningSceneName(), "LevelSelectionScene");
    EXPECT_TRUE(menutest::loggedLine(harness->events(), "1"));
}

TEST_F(CategorySelectionTest, BackReturnsToTheMainMenuAndKeepsTheCatalogue) {
    tapAndSettle(kCategoryBack);
    EXPECT_EQ(runningSceneName(), "MainMenuScene");
    EXPECT_EQ(gm->categories.size(), 3u);
    EXPECT_EQ(clicks(), 1u);
}

TEST_F(CategorySelectionTest, WithoutCategoriesSelectStaysAndSaysSo) {
    // Both steps are needed: the screen loads the catalogue itself, so emptying the list is not
    // enough while the files can still be found on the search path.
    gm->categories.clear();
    engine::FileUtils::instance().setSearchPaths({testing::TempDir()});
    engine::Scene* scene = runScene(CategorySelectionScene::createScene());
    screen = static_cast<CategorySelectionScene*>(scene->children().front());
    EXPECT_EQ(screen->categoryCount, 0);
    // With a count of 0 there is no page to step to or choose; all three handlers must cope with
    // that and leave the scene as it is.
    screen->categorySelected(nullptr);
    screen->menuCategoryNext(nullptr);
    screen->menuCategoryPrev(nullptr);
    harness->advance(0.4);
    EXPECT_EQ(runningSceneName(), "CategorySelectionScene");
    EXPECT_TRUE(logged("CategorySelectionScene: no category loaded; nothing to choose"));
}

}  // namespace
