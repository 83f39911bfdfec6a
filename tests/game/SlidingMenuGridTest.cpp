#include "SlidingMenuGrid.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "tests/support/StageFixture.h"

namespace {

using engine::Vec2;

constexpr float kW = 960;
constexpr float kH = 640;
const Vec2 kCentre(480, 320);  // y measured down from the top
const Vec2 kSpacing(200, 150);
constexpr float kItemSide = 100;
// With 3 columns and 2 rows, the first item's centre on page 0.
const Vec2 kFirst(480 - 200, 320 + 75);
// A row of empty space above the items, for drags that should turn pages.
constexpr float kFreeY = 600;

// A grid of plain 100 x 100 menu items on a running scene; each item counts
// its activations.
class SlidingMenuGridTest : public testsupport::StageFixture {
protected:
    SlidingMenuGrid* makeGrid(int count, int cols = 3, int rows = 2, bool vertical = false) {
        items.clear();
        activations.assign(count, 0);
        for (int i = 0; i < count; ++i) {
            auto* item = engine::MenuItem::create([this, i](engine::Ref*) { ++activations[i]; });
            item->setContentSize(engine::Size(kItemSide, kItemSide));
            item->setTag(i);
            items.push_back(item);
        }
        grid = SlidingMenuGrid::createWithArray(&items, cols, rows, kCentre, kSpacing, vertical);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(grid);
        runScene(scene);
        return grid;
    }
    // Press at `from`, then one move per point, then release at the last point.
    void drag(Vec2 from, std::initializer_list<Vec2> moves) {
        harness->press(from);
        Vec2 last = from;
        for (Vec2 p : moves) {
            harness->move(p);
            last = p;
        }
        harness->release(last);
    }
    // A horizontal drag along the free row, finger moving by `dx`, in two moves.
    void swipeBy(float dx) { drag({500, kFreeY}, {{500 + dx / 2, kFreeY}, {500 + dx, kFreeY}}); }
    void settle() { harness->advance(0.35); }

    std::vector<engine::MenuItem*> items;
    std::vector<int> activations;
    SlidingMenuGrid* grid = nullptr;
};

TEST_F(SlidingMenuGridTest, FailsWithoutAnItemList) {
    EXPECT_EQ(SlidingMenuGrid::createWithArray(nullptr, 3, 2, kCentre, kSpacing, false), nullptr);
}

TEST_F(SlidingMenuGridTest, LaysItemsOutPageByPageAndCountsThePages) {
    struct Case {
        int items, cols, rows;
        bool vertical;
        int pages;
        int probe;      // an item whose place is checked
        Vec2 expected;  // where it sits in the grid
    };
    const Case cases[] = {
        {7, 3, 2, false, 2, 6, kFirst + Vec2(kW, 0)},  // alone, top-left of page 2's block
        {6, 3, 2, false, 1, 5, kFirst + Vec2(400, -150)},
        {12, 3, 2, false, 2, 11, kFirst + Vec2(kW + 400, -150)},
        {13, 3, 2, false, 3, 12, kFirst + Vec2(2 * kW, 0)},
        {7, 3, 2, true, 2, 6, kFirst - Vec2(0, kH)},  // page 2 one window below
        {0, 3, 2, false, 0, -1, {}},
        {3, 1, 1, false, 3, 2, Vec2(480, 320) + Vec2(2 * kW, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items, " << c.cols << "x" << c.rows
                                        << (c.vertical ? " vertical" : ""));
        makeGrid(c.items, c.cols, c.rows, c.vertical);
        EXPECT_EQ(grid->getPageCount(), c.pages);
        EXPECT_EQ(grid->getCurrentPage(), 0);
        EXPECT_EQ(grid->position(), Vec2());
        if (c.probe >= 0) {
            EXPECT_NEAR(items[c.probe]->positionX(), c.expected.x, 1e-3);
            EXPECT_NEAR(items[c.probe]->positionY(), c.expected.y, 1e-3);
        }
        // Items keep their order, tags and parent.
        for (int i = 0; i < c.items; ++i) {
            EXPECT_EQ(items[i]->parent(), grid->getItemMenu());
            EXPECT_EQ(grid->getItemMenu()->children()[i], items[i]);
        }
    }
}

TEST_F(SlidingMenuGridTest, ADragTurnsThePageOnlyBeyondTheDeadZone) {
    struct Case {
        float dx;       // finger movement to the right
        int startPage;  // page before the drag, of three
        int page;       // page after the drag
        float restX;    // where the grid rests afterwards
    };
    const Case cases[] = {
        {-10.9f, 0, 0, 0},  // whole part 10 is not beyond 10: springs back to its page
        {10.9f, 1, 1, -kW}, {-4, 2, 2, -2 * kW}, {-11, 0, 1, -kW},  // left shows the next page
        {11, 0, 0, 0},  // right on the first page: back to it
        {11, 1, 0, 0},      {-300, 0, 1, -kW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " from page " << c.startPage);
        makeGrid(13);
        grid->gotoPage(c.startPage + 1);
        settle();
        swipeBy(c.dx);
        settle();
        EXPECT_EQ(grid->getCurrentPage(), c.page);
        EXPECT_NEAR(grid->positionX(), c.restX, 1e-3);
        EXPECT_EQ(grid->positionY(), 0);
        EXPECT_FALSE(grid->isMoving());
    }
}

TEST_F(SlidingMenuGridTest, PagesFollowTheFingerAndSwipesStopAtTheEnds) {
    makeGrid(13);  // three pages
    harness->press({700, kFreeY});
    harness->move({650, kFreeY});  // starts the drag only
    EXPECT_EQ(grid->position(), Vec2());
    harness->move({600, kFreeY});
    EXPECT_EQ(grid->position(), Vec2(-100, 0));
    harness->release({600, kFreeY});
    settle();
    EXPECT_EQ(grid->getCurrentPage(), 1);

    swipeBy(-200);
    settle();
    swipeBy(-200);  // on the last page: back to it
    harness->advance(0.15);
    EXPECT_GT(grid->positionX(), -2 * kW - 200);
    EXPECT_LT(grid->positionX(), -2 * kW);
    settle();
    EXPECT_EQ(grid->getCurrentPage(), 2);
    EXPECT_EQ(grid->position(), Vec2(-2 * kW, 0));

    swipeBy(200);
    settle();
    EXPECT_EQ(grid->getCurrentPage(), 1);
}

TEST_F(SlidingMenuGridTest, OnASinglePageEveryDragEndsWithTheMoveBack) {
    makeGrid(4);
    for (float dx : {5.0f, -60.0f, 300.0f}) {
        swipeBy(dx);
        settle();
        EXPECT_EQ(grid->getCurrentPage(), 0);
        EXPECT_EQ(grid->position(), Vec2());
    }
}

TEST_F(SlidingMenuGridTest, VerticalPagingLaysPagesBelowAndSwipesUp) {
    makeGrid(7, 3, 2, true);
    drag({500, 100}, {{500, 150}, {500, 200}});  // finger up
    settle();
    EXPECT_EQ(grid->getCurrentPage(), 1);
    EXPECT_EQ(grid->position(), Vec2(0, kH));
    // Item 6 is now where item 0 was.
    EXPECT_EQ(grid->convertToWorldSpace(items[6]->position()), kFirst);
    drag({500, 300}, {{500, 250}, {500, 200}});  // finger down
    settle();
    EXPECT_EQ(grid->getCurrentPage(), 0);
}

TEST_F(SlidingMenuGridTest, GotoPageLimitsThePage) {
    makeGrid(13);
    struct Case {
        int page;
        int current;
    };
    for (const Case c :
         {Case{2, 1}, Case{0, 0}, Case{-3, 0}, Case{3 + 5, 2}, Case{3, 2}, Case{1, 0}}) {
        SCOPED_TRACE(c.page);
        grid->gotoPage(c.page);
        EXPECT_EQ(grid->getCurrentPage(), c.current);
        settle();
        EXPECT_EQ(grid->position(), Vec2(-c.current * kW, 0));
    }
}

TEST_F(SlidingMenuGridTest, GotoPageOnAGridWithoutPagesStaysOnTheFirstPlace) {
    makeGrid(0);
    grid->gotoPage(1);
    EXPECT_EQ(grid->getCurrentPage(), 0);
    settle();
    EXPECT_EQ(grid->position(), Vec2());
}

TEST_F(SlidingMenuGridTest, ATouchOnAnEnabledItemIsTheMenusAndNeverTurnsThePage) {
    makeGrid(7);
    harness->tap(kFirst);
    EXPECT_EQ(activations, std::vector<int>({1, 0, 0, 0, 0, 0, 0}));

    // Begin on item 0, slide far to the left off the items, release.
    drag(kFirst, {{kFirst.x - 100, kFreeY}, {kFirst.x - 250, kFreeY}});
    settle();
    EXPECT_EQ(grid->getCurrentPage(), 0);
    EXPECT_EQ(grid->position(), Vec2());
    EXPECT_EQ(activations[0], 1);
    EXPECT_FALSE(items[0]->isSelected());
}

TEST_F(SlidingMenuGridTest, ADisabledItemIsPickedButNeitherHighlightedNorActivated) {
    makeGrid(7);
    items[1]->setEnabled(false);
    const Vec2 second = kFirst + Vec2(200, 0);
    harness->press(second);
    EXPECT_FALSE(items[1]->isSelected());
    harness->release(second);
    EXPECT_EQ(activations[1], 0);

    // A drag from the disabled item that leaves the items becomes a page drag.
    drag(second, {{second.x - 5, kFreeY}, {second.x - 40, kFreeY}, {second.x - 80, kFreeY}});
    settle();
    EXPECT_EQ(grid->getCurrentPage(), 1);
}

TEST_F(SlidingMenuGridTest, ADragFromEmptySpaceOverTheItemsStillTurnsThePage) {
    makeGrid(7);
    drag({900, kFirst.y}, {{850, kFirst.y}, {kFirst.x + 200, kFirst.y}, {kFirst.x, kFirst.y}});
    settle();
    EXPECT_EQ(grid->getCurrentPage(), 1);
    EXPECT_EQ(activations, std::vector<int>(7, 0));
}

TEST_F(SlidingMenuGridTest, TheGridSwallowsTouchesItTakes) {
    makeGrid(7);
    int below = 0;
    auto* under = engine::Menu::create();
    auto* item = engine::MenuItem::create([&](engine::Ref*) { ++below; });
    item->setContentSize(engine::Size(kW, kH));
    item->setPosition(kW / 2, kH / 2);
    under->addChild(item);
    grid->parent()->addChild(under, -1);
    harness->advance(0.1);
    harness->tap({900, kFreeY});
    EXPECT_EQ(below, 0);
}

TEST_F(SlidingMenuGridTest, PageLabelsSitAboveOrBelowTheBlockOfTheirPage) {
    makeGrid(13);
    struct Case {
        int page;
        bool above;
        Vec2 expected;
    };
    // Block centre y = 640 - 320 = 320; half block 2 x 150 / 2 = 150; label 40 high.
    const Case cases[] = {
        {1, true, {480, 320 + 150 + 20}},
        {2, false, {480 + kW, 320 - 150 - 20}},
        {0, true, {480, 490}},           // limited to page 1
        {9, true, {480 + 2 * kW, 490}},  // limited to the last page
    };
    for (const Case& c : cases) {
        engine::Node* label = engine::Node::create();
        label->setContentSize(engine::Size(300, 40));
        grid->setPageLabel(c.page, label, c.above);
        EXPECT_EQ(label->parent(), grid);
        EXPECT_EQ(label->localZOrder(), 1);
        EXPECT_EQ(label->position(), c.expected) << c.page;
    }
    const size_t before = grid->childCount();
    grid->setPageLabel(1, nullptr, true);
    EXPECT_EQ(grid->childCount(), before);
}

TEST_F(SlidingMenuGridTest, VerticalPageLabelsMoveDownWithTheirPage) {
    makeGrid(7, 3, 2, true);
    engine::Node* label = engine::Node::create();
    label->setContentSize(engine::Size(300, 40));
    grid->setPageLabel(2, label, true);
    EXPECT_EQ(label->position(), Vec2(480, 490 - kH));
}

TEST_F(SlidingMenuGridTest, ChangingThePagingDirectionLeavesTheItemsInPlace) {
    makeGrid(7);
    const Vec2 before = items[6]->position();
    grid->SetVerticalPaging(true);
    EXPECT_TRUE(grid->IsVerticallyPaged());
    EXPECT_EQ(items[6]->position(), before);
    grid->SetVerticalPaging(false);
    EXPECT_FALSE(grid->IsVerticallyPaged());
}

TEST_F(SlidingMenuGridTest, TheDeadZoneCanBeWidened) {
    makeGrid(7);
    EXPECT_EQ(grid->GetSwipeDeadZone(), 10.0f);
    grid->SetSwipeDeadZone(50);
    swipeBy(-40);
    settle();
    EXPECT_EQ(grid->getCurrentPage(), 0);
    swipeBy(-60);
    settle();
    EXPECT_EQ(grid->getCurrentPage(), 1);
}

TEST_F(SlidingMenuGridTest, LeavingTheStageRemovesOnlyTheGridsOwnListener) {
    makeGrid(7);
    engine::RefPtr<SlidingMenuGrid> keep(grid);
    auto& dispatcher = engine::Stage::instance()->eventDispatcher();
    const size_t before = dispatcher.listenerCount();
    grid->removeFromParent();
    EXPECT_EQ(dispatcher.listenerCount(), before - 1);
}

}  // namespace
