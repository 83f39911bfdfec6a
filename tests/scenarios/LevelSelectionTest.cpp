/*
 * Shows the level selection screen over small made-up categories, works it with taps, drags and
 * passing time, and reads back what it did. open() puts a category into GameManager and selects
 * it, then showScreen() builds the scene from that state and keeps its layer in `screen`. The
 * helpers grid(), dots() and icon() go through `screen`, so they need an open() first, and each
 * open() makes earlier results stale. Outcomes are read from three places: the nodes on the stage,
 * the events the harness recorded, and the selection held by GameManager. Since the screen acts on
 * a tap with a delay, the time a test lets pass before it looks is part of what it checks.
 */
#include "LevelSelectionScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/Stage.h"
#include "engine/ui/Menu.h"
#include "GameManager.h"
#include "LevelData.h"
#include "LevelIconLayer.h"
#include "PageDots.h"
#include "SlidingMenuGrid.h"
#include "tests/scenarios/MenuPoints.h"
#include "tests/scenarios/MenuScreenFixture.h"

namespace {

using engine::Vec2;
using menutest::runningSceneName;

using menupoints::kBack;
using menupoints::kNextArrow;
using menupoints::kPrevArrow;
using menupoints::place;

// A level selection over an in-memory category of `count` levels named
// "L0", "L1", ... (codes "c0", "c1", ...); the levels listed in `locked` are locked.
class LevelSelectionTest : public menutest::MenuScreenFixture {
protected:
    // Can be called several times in one test, as the case loops do. It replaces the whole
    // catalogue with one category but leaves recorded events and stored wins alone, so a loop that
    // counts either must clear them or take a count beforehand.
    LevelSelectionScene* open(int count, std::vector<int> locked = {}) {
        Category category;
        category.categoryName = "Test";
        for (int i = 0; i < count; ++i) {
            Level level;
            level.levelName = "L" + std::to_string(i);
            level.levelCode = "c" + std::to_string(i);
            level.levelIndex = i;
            // All levels share the same shipped pictures, so a test has to tell them apart by
            // name, code, index or tag.
            level.levelIcon = "levels/kitchen/icon.png";
            level.backgroundName = "levels/kitchen/background.jpg";
            category.levels.push_back(level);
        }
        // Entries of `locked` are level indexes from 0 and must be below `count`, because the
        // subscript is not range checked.
        for (int i : locked)
            category.levels[i].locked = true;
        // The category must be in place and selected before showScreen() runs, since the screen
        // reads its levels from GameManager while it is built.
        gm->categories = {category};
        gm->SetSelectedCategory(0);
        return showScreen();
    }
    LevelSelectionScene* showScreen() {
        engine::Scene* scene = runScene(LevelSelectionScene::createScene());
        // The cast is unchecked and relies on createScene() adding the level selection layer as
        // the scene's first child.
        screen = static_cast<LevelSelectionScene*>(scene->children().front());
        return screen;
    }
    SlidingMenuGrid* grid() const {
        return static_cast<SlidingMenuGrid*>(screen->childByTag(LevelSelectionScene::kGridTag));
    }
    PageDots* dots() const {
        return dynamic_cast<PageDots*>(screen->childByTag(LevelSelectionScene::kPageDotsTag));
    }
    // `index` counts through all pages, not within one: in a category of seven levels, the lone
    // icon of the second page is 6.
    LevelIconLayer* icon(int index) const {
        return dynamic_cast<LevelIconLayer*>(grid()->getItemMenu()->children().at(index));
    }
    // "Level Locked" notices on the running scene.
    std::vector<engine::Label*> notices() const {
        // The notice is a child of the running scene, not of `screen`, so the search starts at the
        // stage. That also makes it valid after the level selection has been left.
        std::vector<engine::Label*> found;
        for (engine::Node* child : engine::Stage::instance()->runningScene()->children()) {
            if (child->tag() == LevelSelectionScene::kLockNoticeTag) {
                found.push_back(static_cast<engine::Label*>(child));
            }
        }
        return found;
    }

    // Set by showScreen() and not cleared when a test leaves the screen, so after a tap on back it
    // must not be used until the next open().
    LevelSelectionScene* screen = nullptr;
};

TEST_F(LevelSelectionTest, SevenLevelsFillOnePageAndStartAnother) {
    open(7);
    ASSERT_EQ(grid()->getPageCount(), 2);
    const auto& icons = grid()->getItemMenu()->children();
    ASSERT_EQ(icons.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        auto* icon = dynamic_cast<LevelIconLayer*>(icons[i]);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->tag(), i);
        EXPECT_EQ(icon->level.levelName, "L" + std::to_string(i));
        EXPECT_EQ(icon->scale(), 0.75f);
        // place() gives a spot on the page in view, and a page is 960 wide, so icon 6 is expected
        // one page width to the right of its spot.
        const Vec2 expected = place(i) + Vec2(i < 6 ? 0 : 960, 0);
        EXPECT_NEAR(icon->positionX(), expected.x, 1e-3) << i;
        EXPECT_NEAR(icon->positionY(), expected.y, 1e-3) << i;
    }
    EXPECT_EQ(screen->levels.size(), 7u);
    EXPECT_EQ(grid()->localZOrder(), 2);
}

TEST_F(LevelSelectionTest, ACategoryWithoutLevelsSaysSoAndBackStillLeadsOut) {
    open(0);
    EXPECT_EQ(grid()->getPageCount(), 0);
    auto* notice =
        dynamic_cast<engine::Label*>(screen->childByTag(LevelSelectionScene::kNoLevelNoticeTag));
    ASSERT_NE(notice, nullptr) << "an empty grid says why it is empty";
    EXPECT_EQ(notice->string(), LevelSelectionScene::kNoLevelText);
    EXPECT_EQ(notice->position(), Vec2(480, 320));
    std::filesystem::create_directories("test-screenshots");
    std::string error;
    EXPECT_TRUE(harness->screenshot("test-screenshots/level-selection-no-level.png", &error))
        << error;
    tapAndSettle(kBack);
    EXPECT_EQ(runningSceneName(), "MainMenuScene");

    // The second open() shows that the notice belongs to the empty category alone and is not left
    // on every screen.
    open(1);
    EXPECT_EQ(screen->childByTag(LevelSelectionScene::kNoLevelNoticeTag), nullptr)
        << "a category with a level shows no notice";
}

TEST_F(LevelSelectionTest, TheArrowsStepTheirOwnCounterAndWrapAround) {
    struct Case {
        int levels;
        bool swipeFirst;         // swipe to page 2 before pressing
        std::vector<Vec2> taps;  // arrow presses
        // Pages count from 0 here. 13 levels at six a page make pages 0 to 2, so four presses of
        // next give 1, 2, 0, 1 and previous from page 0 wraps to 2. Four levels make a single
        // page, where both arrows lead back to 0.
        std::vector<int> pages;  // the grid's page after each press
    };
    const Case cases[] = {
        {13, false, {kNextArrow, kNextArrow, kNextArrow, kNextArrow}, {1, 2, 0, 1}},
        {13, false, {kPrevArrow, kPrevArrow}, {2, 1}},
        {4, false, {kNextArrow, kPrevArrow}, {0, 0}},
        // After a swipe the counter is still 1: next goes to page 2, which is shown.
        {13, true, {kNextArrow, kNextArrow}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels << " levels, first tap " << c.taps[0].x);
        open(c.levels);
        if (c.swipeFirst) {
            harness->drag({700, 580}, {400, 580}, 0.2);
            harness->advance(0.4);
            ASSERT_EQ(grid()->getCurrentPage(), 1);
        }
        // Clicks add up over the cases, so the count is taken after the swipe and only the
        // difference is compared: one click for each arrow press.
        const size_t before = clicks();
        for (size_t i = 0; i < c.taps.size(); ++i) {
            tapAndSettle(c.taps[i]);
            EXPECT_EQ(grid()->getCurrentPage(), c.pages[i]) << "after press " << i;
            EXPECT_EQ(grid()->position(), Vec2(-960.0f * c.pages[i], 0));
        }
        EXPECT_EQ(clicks() - before, c.taps.size());
    }
}

TEST_F(LevelSelectionTest, DotsUnderTheGridShowThePageForTwoPagesOrMore) {
    struct Case {
        int levels;
        int dots;
    };
    for (const Case& c : {Case{0, 0}, Case{6, 0}, Case{7, 2}, Case{13, 3}}) {
        SCOPED_TRACE(testing::Message() << c.levels << " levels");
        open(c.levels);
        ASSERT_NE(dots(), nullptr);
        EXPECT_EQ(dots()->pageCount(), c.dots);
        // The lit dot is a child of its own on top of one dot per page: 7 levels make 2 pages and
        // 3 children. With a single page or none there are no children at all.
        EXPECT_EQ(dots()->childCount(), c.dots == 0 ? 0u : c.dots + 1u) << "and one lit dot";
        EXPECT_EQ(dots()->position().x, 480);
        // The lower row is centred at y 210 and an icon is 180 high on screen, so its bottom edge
        // is at 120 and the dots must lie under that.
        EXPECT_LT(dots()->position().y, 210 - 90) << "below the lower row of icons";
        EXPECT_GT(dots()->position().y, 56) << "above the back button";
    }
}

TEST_F(LevelSelectionTest, TheLitDotFollowsArrowsAndSwipesAndAShortSwipeSpringsBack) {
    open(13);  // three pages
    struct Step {
        const char* name;
        std::function<void()> act;
        int page;
    };
    // The steps build on each other, so their order matters. The arrows keep a counter that swipes
    // do not move: after the next arrow it stands on the second page, the swipe takes the grid to
    // the third, and the previous arrow then goes to the first page rather than the second. Unlike
    // the arrows, a swipe right on the first page does not wrap round.
    const Step steps[] = {
        {"next arrow", [this] { tapAndSettle(kNextArrow); }, 1},
        {"swipe left",
         [this] {
             harness->drag({700, 580}, {400, 580}, 0.2);
         },
         2},
        {"a swipe of 8 units",
         [this] {
             harness->drag({500, 580}, {508, 580}, 0.2);
         },
         2},
        {"a swipe of 10.5 units",
         [this] {
             harness->drag({500, 580}, {489.5f, 580}, 0.2);
         },
         2},
        {"previous arrow (its counter is on 2)", [this] { tapAndSettle(kPrevArrow); }, 0},
        {"swipe right on the first page",
         [this] {
             harness->drag({300, 580}, {700, 580}, 0.2);
         },
         0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // A drag returns before the grid has come to rest; this gives the slide, or the spring
        // back, time to end before the position is compared exactly.
        harness->advance(0.4);
        EXPECT_EQ(grid()->getCurrentPage(), step.page);
        EXPECT_EQ(grid()->position(), Vec2(-960.0f * step.page, 0)) << "the grid rests on a page";
        EXPECT_EQ(dots()->litPage(), step.page);
    }
}

TEST_F(LevelSelectionTest, ProgressOpensTheLevelAfterAWinAndShowsEachBestResultAsStars) {
    struct Win {
        int level, difficulty, score;
    };
    struct Case {
        const char* name;
        std::vector<Win> wins;
        std::vector<bool> lockMarks;  // per icon
        std::vector<int> stars;       // lit stars per icon
    };
    // Levels 1 and 2 ship locked in each case. A win on level 2 gives it three stars but opens
    // neither itself nor level 1, because a level opens only through a win on the one before it.
    // Stars follow the best result, so 12000 followed by 100 still shows three.
    const Case cases[] = {
        {"nothing won", {}, {false, true, true}, {0, 0, 0}},
        {"the first won: the second opens", {{0, 0, 100}}, {false, false, true}, {1, 0, 0}},
        {"a win opens only the level after it", {{2, 1, 1000}}, {false, true, true}, {0, 0, 3}},
        {"the best of both difficulties",
         {{0, 0, 100}, {0, 1, 600}},
         {false, false, true},
         {2, 0, 0}},
        {"a worse win keeps the best",
         {{0, 0, 12000}, {0, 0, 100}},
         {false, false, true},
         {3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wins outlive a screen in this store, so without the reset those of one case would open
        // levels and light stars in the next.
        engine::KeyValueStore::instance().reset();
        Level level;
        for (const Win& win : c.wins) {
            // Only the code is filled in, which is enough to match the win to the level of the
            // same code that open() creates.
            level.levelCode = "c" + std::to_string(win.level);
            LevelData::recordWin(level, win.difficulty, win.score);
        }
        // Must come after the wins are recorded, as the icons take their locks and stars from them
        // when the screen is built.
        open(3, {1, 2});
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(icon(i)->level.locked, c.lockMarks[i]);
            EXPECT_EQ(icon(i)->childByTag(LevelIconLayer::kLockMarkTag) != nullptr, c.lockMarks[i]);
            int lit = 0;
            if (engine::Node* row = icon(i)->childByTag(LevelIconLayer::kStarsTag)) {
                EXPECT_EQ(row->childCount(), 3u);
                for (engine::Node* star : row->children()) {
                    const std::string& picture =
                        static_cast<engine::Sprite*>(star)->texture()->name();
                    // The slash keeps out a picture whose longer file name merely ends in the same
                    // letters; the second test accepts the bare name without a folder.
                    lit += picture.ends_with("/star.png") || picture == "star.png";
                }
            }
            EXPECT_EQ(lit, c.stars[i]);
        }
    }
}

TEST_F(LevelSelectionTest, ALockedLevelShowsOneNoticeAndChangesNothing) {
    open(3, {1});
    // Selects another level beforehand, so that the check at the end can tell an untouched
    // selection from one set by the locked icon.
    gm->SetSelectedLevelIndex(2);
    harness->tap(place(1));
    harness->advance(0.15);
    auto shown = notices();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->string(), "Level Locked\nWin L0 to open it");
    EXPECT_EQ(shown[0]->fontSize(), 40);
    EXPECT_EQ(shown[0]->textColor(), (engine::Color4B{0, 0, 0, 255}));
    EXPECT_EQ(shown[0]->position(), Vec2(480, 160));
    EXPECT_EQ(shown[0]->localZOrder(), 6);
    EXPECT_TRUE(LevelSelectionScene::lockNoticeShowing);

    // The notice appears about 0.1 s after the first tap and stays for a second. The second tap
    // comes at about 0.45 s and reports at about 0.55 s, well inside that time: it clicks, but
    // adds no notice.
    harness->advance(0.3);
    harness->tap(place(1));  // within the second: no second notice
    harness->advance(0.2);
    EXPECT_EQ(notices().size(), 1u);
    EXPECT_EQ(clicks(), 2u);

    harness->advance(0.5);  // a second after the first notice appeared
    EXPECT_THAT(notices(), ::testing::IsEmpty());
    EXPECT_FALSE(LevelSelectionScene::lockNoticeShowing);
    harness->tap(place(1));
    harness->advance(0.15);
    EXPECT_EQ(notices().size(), 1u);

    EXPECT_EQ(count("analytics"), 0u);
    EXPECT_EQ(count("transition"), 0u);
    EXPECT_EQ(gm->selectedLevelIndex, 2);
    EXPECT_EQ(runningSceneName(), "LevelSelectionScene");
}

TEST_F(LevelSelectionTest, ANoticeLeftBehindDoesNotSilenceTheNextVisit) {
    open(3, {1});
    harness->tap(place(1));
    harness->advance(0.15);
    ASSERT_EQ(notices().size(), 1u);
    tapAndSettle(kBack);  // leaves while the notice shows
    ASSERT_EQ(runningSceneName(), "MainMenuScene");
    // The flag is static and outlives the screen. If leaving did not clear it, it would stay true
    // with no notice showing, and the next visit would suppress its own.
    EXPECT_FALSE(LevelSelectionScene::lockNoticeShowing);

    open(3, {1});
    harness->tap(place(1));
    harness->advance(0.15);
    EXPECT_EQ(notices().size(), 1u);
}

TEST_F(LevelSelectionTest, AnOpenLevelIsChosenATenthAfterTheTapAndLeadsToTheDifficulty) {
    open(7, {1});
    harness->tap(place(4));
    EXPECT_EQ(count("analytics"), 0u);
    harness->advance(0.1);
    const auto analytics = harness->events().eventsOfKind("analytics");
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].text("event"), "L4");
    EXPECT_EQ(gm->selectedLevelIndex, 4);
    EXPECT_EQ(gm->GetSelectedLevel().levelName, "L4");
    EXPECT_THAT(gm->GetSelectedLevel().itemList, ::testing::IsEmpty());
    const auto transitions = harness->events().eventsOfKind("transition");
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions[0].text("type"), "shrinkGrow");
    EXPECT_EQ(transitions[0].text("to"), "ChooseDifficulty");
    EXPECT_DOUBLE_EQ(std::get<double>(*transitions[0].field("duration")), 0.5);
    // The shrinkGrow transition lasts 0.5 s, and the difficulty screen counts as running only once
    // it is over.
    harness->advance(0.55);
    EXPECT_EQ(runningSceneName(), "ChooseDifficulty");
}

TEST_F(LevelSelectionTest, APressThatRestsOnAnIconChoosesWhereverItLiftsOnTheIcon) {
    // The icon is 300 x 240 at scale 0.75 (225 x 180 on screen); pressed, it
    // shrinks towards 0.6 (180 x 144).
    struct Case {
        const char* name;
        Vec2 offset;  // from the icon's centre, at the press and at the lift
        bool chosen;
    };
    // On screen the icon reaches 112.5 across and 90 up from its centre, but only 90 and 72 once
    // shrunk. The points (105, 85) and (-108, -10) lie between the two outlines, so they are
    // chosen only if the lift is measured against the unshrunk icon. The point (0, -95) is outside
    // both.
    const Case cases[] = {
        {"centre", {0, 0}, true},
        {"near the top-right corner", {105, 85}, true},
        {"near the left edge", {-108, -10}, true},
        {"beyond the bottom edge", {0, -95}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(3);
        auto* icon = dynamic_cast<LevelIconLayer*>(grid()->getItemMenu()->children()[0]);
        ASSERT_NE(icon, nullptr);
        harness->press(place(0) + c.offset);
        harness->advance(0.5);  // rests: the icon has shrunk
        EXPECT_EQ(icon->isSelected(), c.chosen) << "the icon is pressed while the finger rests";
        // A pressed icon must be below 0.6375 on its way to 0.6; an icon that was missed only has
        // to stay at about 0.75.
        EXPECT_LT(icon->scale(), 0.75f * (c.chosen ? 0.85f : 1.01f));
        harness->release(place(0) + c.offset);
        harness->advance(0.2);
        EXPECT_EQ(count("analytics"), c.chosen ? 1u : 0u);
        EXPECT_EQ(gm->GetSelectedLevel().levelName, c.chosen ? "L0" : "");
        EXPECT_EQ(count("transition"), c.chosen ? 1u : 0u);
        harness->events().clear();
        // Clears the choice as well as the events, since the case that misses the icon expects an
        // empty level name and would otherwise find L0 from the case before.
        gm->reset();
    }
}

TEST_F(LevelSelectionTest, TwoTapsInQuickSuccessionChooseOnlyOnce) {
    open(7);
    harness->tap(place(0));
    harness->tap(place(2));  // its callback comes while the first choice hands over
    harness->advance(0.3);
    EXPECT_EQ(count("analytics"), 1u);
    EXPECT_EQ(count("transition"), 1u);
    // The first tap wins: a second choice that got through would leave L2 selected and count two
    // events of each kind.
    EXPECT_EQ(gm->GetSelectedLevel().levelName, "L0");
}

TEST_F(LevelSelectionTest, TheClickFollowsTheSoundSwitch) {
    open(3, {1});
    gm->soundOn = false;
    harness->tap(place(1));
    tapAndSettle(kNextArrow);
    EXPECT_EQ(clicks(), 0u);
}

TEST_F(LevelSelectionTest, BackEmptiesTheCatalogueAndReturnsWithoutATransition) {
    open(3);
    tapAndSettle(kBack);
    // Back drops the catalogue, unlike menuCallBack() in the next test, which leads to the same
    // scene but keeps it and uses a transition.
    EXPECT_THAT(gm->categories, ::testing::IsEmpty());
    EXPECT_EQ(runningSceneName(), "MainMenuScene");
    EXPECT_EQ(count("transition"), 0u);
    EXPECT_EQ(clicks(), 1u);
}

TEST_F(LevelSelectionTest, TheEntriesNoControlOpensStillLeadWhereTheySay) {
    struct Case {
        std::function<void(LevelSelectionScene*)> handler;
        const char* scene;
        const char* transition;  // "" for none
        const char* selectedLevel;
    };
    const Case cases[] = {
        {[](LevelSelectionScene* s) { s->menuCallBack(nullptr); }, "MainMenuScene", "zoomFlip",
         "L2"},
        {[](LevelSelectionScene* s) { s->menuPlayCallback(nullptr); }, "LevelEditor", "", "L2"},
        {[](LevelSelectionScene* s) { s->menuGameEditorCallback(nullptr); }, "LevelEditor", "",
         ""},  // editorLevel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        open(3);
        gm->SetSelectedLevelIndex(2);
        harness->events().clear();
        // Calls the handler directly with no sender, because no button on the screen is wired to
        // it.
        c.handler(screen);
        harness->advance(1.1);
        EXPECT_EQ(runningSceneName(), c.scene);
        const auto transitions = harness->events().eventsOfKind("transition");
        ASSERT_EQ(transitions.size(), *c.transition ? 1u : 0u);
        // Looks at the first character: an empty string starts with the terminating zero, which
        // stands for no transition.
        if (*c.transition) {
            EXPECT_EQ(transitions[0].text("type"), c.transition);
        }
        EXPECT_EQ(gm->GetSelectedLevel().levelName, c.selectedLevel);
        EXPECT_EQ(clicks(), 1u);
        EXPECT_FALSE(gm->categories.empty());
    }
}

TEST_F(LevelSelectionTest, TheRowLayoutShowsAtMostFifteenLockMarkIcons) {
    open(17, {0});
    const size_t before = screen->childCount();
    // Called by hand on top of the finished screen, so its three rows are added beside the grid
    // already there. Of the 17 levels, the last two get no icon.
    screen->LoadLevel(engine::Size(960, 640));
    ASSERT_EQ(screen->childCount(), before + 3);
    std::vector<int> perRow;
    for (engine::Node* child : screen->children()) {
        auto* menu = dynamic_cast<engine::Menu*>(child);
        // Picks the new rows out of the screen's other children by their z order of 1 to 3; the
        // next check drops menus that hold something other than level icons.
        if (!menu || menu->localZOrder() < 1 || menu->localZOrder() > 3 || menu->tag() == 2)
            continue;
        if (menu->children().empty() || !dynamic_cast<LevelIconLayer*>(menu->children()[0]))
            continue;
        perRow.push_back(static_cast<int>(menu->childCount()));
        // Icons here are tagged 1000 plus the level's index, where the grid uses the bare index:
        // the rows at z order 1, 2 and 3 start with 1000, 1005 and 1010.
        EXPECT_EQ(menu->children()[0]->tag(), 1000 + 5 * (menu->localZOrder() - 1));
    }
    EXPECT_EQ(perRow, std::vector<int>({5, 5, 5}));
}

}  // namespace
