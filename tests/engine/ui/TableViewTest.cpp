/*
 * Builds tables on a running stage and checks where cells land, what a reload replaces, which
 * gestures reach the delegate and how a strip looks in pixels. `Cells` is data source and delegate
 * at once: a test fills its sizes, `makeTable` lays the table out and shows it, and the notes in
 * `Cells` tell what the table asked for and reported. The reload inside `makeTable` already leaves
 * notes, so a test that counts a later step clears them first.
 */
#include "engine/ui/TableView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/Stage.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

// Cells of the given sizes; notes which cells it was asked for and which were touched.
class Cells : public TableViewDataSource, public TableViewDelegate {
public:
    size_t numberOfCells(TableView*) override { return sizes.size(); }
    Size cellSize(TableView*, size_t index) override { return sizes.at(index); }
    TableViewCell* cellAtIndex(TableView*, size_t index) override {
        // Noted before the null is returned, so `built` holds refused indexes too.
        built.push_back(index);
        if (index == missing)
            return nullptr;
        return TableViewCell::create();
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        touched.push_back(cell->index());
    }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }

    std::vector<Size> sizes;
    // At its default it matches no index, so a cell is made for each one asked for.
    size_t missing = TableViewCell::kNoIndex;
    std::vector<size_t> built;
    std::vector<size_t> touched;
    int scrolls = 0;
};

// A table with its view at (100, 100) in a running scene.
class TableViewTest : public testsupport::StageFixture {
protected:
    static constexpr Vec2 kOrigin{100, 100};

    // The direction and delegate are set before the reload, so the first layout already follows
    // the axis and reports to `cells`.
    TableView* makeTable(Size viewSize, ScrollView::Direction direction) {
        scene = Scene::create();
        TableView* table = TableView::create(&cells, viewSize);
        table->setDirection(direction);
        table->setDelegate(&cells);
        table->setPosition(kOrigin);
        scene->addChild(table);
        table->reloadData();
        runScene(scene);
        return table;
    }

    // Lower-left corner of the cell in the table's view.
    static Vec2 cornerInView(TableView* table, size_t index) {
        // A cell's position is relative to the container, which the offset moves under the view.
        // In a list 180 high seen through 100, cell 0 sits at 120 and the offset is -80, so its
        // corner shows at 40.
        return table->cell(index)->position() + table->contentOffset();
    }

    Scene* scene = nullptr;
    Cells cells;
};

struct LayoutCase {
    const char* name;
    ScrollView::Direction direction;
    Size view;
    std::vector<Size> sizes;
    Size content;
    std::vector<Vec2> cornersInView;
};

// The content is the sum of the cells along the scroll axis but takes the view's size across it:
// 160 + 100 + 50 = 310 wide, yet 100 high for cells of 80. A vertical list shorter than the view
// gets a positive offset: 100 - 30 = 70.
TEST_F(TableViewTest, CellsLineUpFromTheStartEdge) {
    const LayoutCase cases[] = {
        {"horizontal, left to right",
         ScrollView::Direction::Horizontal,
         {480, 100},
         {{160, 80}, {100, 80}, {50, 80}},
         {310, 100},
         {{0, 0}, {160, 0}, {260, 0}}},
        {"vertical, index 0 at the top",
         ScrollView::Direction::Vertical,
         {200, 100},
         {{200, 30}, {200, 50}, {200, 20}},
         {200, 100},
         {{0, 70}, {0, 20}, {0, 0}}},
        {"vertical, longer than the view, starts at the top",
         ScrollView::Direction::Vertical,
         {200, 100},
         {{200, 60}, {200, 60}, {200, 60}},
         {200, 180},
         {{0, 40}, {0, -20}, {0, -80}}},
        {"vertical, shorter than the view, hangs from the top",
         ScrollView::Direction::Vertical,
         {200, 100},
         {{200, 30}},
         {200, 30},
         {{0, 70}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        cells.sizes = c.sizes;
        TableView* table = makeTable(c.view, c.direction);
        EXPECT_EQ(table->contentSize(), c.content);
        // Stops the test on a wrong count, as the loop below dereferences each cell.
        ASSERT_EQ(table->cellCount(), c.sizes.size());
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(table->cell(i)->index(), i);
            EXPECT_EQ(table->cell(i)->contentSize(), c.sizes[i]);
            EXPECT_EQ(table->cell(i)->parent(), table->container());
            EXPECT_EQ(cornerInView(table, i), c.cornersInView[i]) << "cell " << i;
        }
    }
}

TEST_F(TableViewTest, ReloadRebuildsEveryCell) {
    cells.sizes = {{160, 80}, {160, 80}, {160, 80}};
    TableView* table = makeTable(Size(480, 100), ScrollView::Direction::Horizontal);
    EXPECT_EQ(cells.built, (std::vector<size_t>{0, 1, 2}));
    // The reference keeps the old cell alive past the reload. Without it `old->parent()` might
    // read a freed cell, and a new cell could get the same address and spoil the comparison.
    RefPtr<TableViewCell> old = table->cell(0);

    cells.sizes = {{160, 80}, {160, 80}};
    cells.built.clear();
    table->reloadData();
    EXPECT_EQ(cells.built, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(table->cellCount(), 2u);
    EXPECT_EQ(table->container()->childCount(), 2u);
    EXPECT_EQ(old->parent(), nullptr) << "the old cell left the table";
    EXPECT_NE(table->cell(0), old.get());
    EXPECT_EQ(table->contentSize(), Size(320, 100));
    EXPECT_EQ(cornerInView(table, 0), Vec2(0, 0));

    cells.sizes.clear();
    table->reloadData();
    EXPECT_EQ(table->cellCount(), 0u);
    EXPECT_EQ(table->container()->childCount(), 0u);
}

// The content grows from 180 to 240, so the offset must go from -80 to -140. Cell 0 then shows at
// 180 - 140 = 40 as before, and cell 3 at 0 - 140 = -140.
TEST_F(TableViewTest, AVerticalReloadKeepsTheTopWhereItWas) {
    cells.sizes = {{200, 60}, {200, 60}, {200, 60}};
    TableView* table = makeTable(Size(200, 100), ScrollView::Direction::Vertical);
    cells.sizes = {{200, 60}, {200, 60}, {200, 60}, {200, 60}};
    table->reloadData();
    EXPECT_EQ(cornerInView(table, 0), Vec2(0, 40));
    EXPECT_EQ(cornerInView(table, 3), Vec2(0, -140));
}

TEST_F(TableViewTest, AMissingCellIsSkippedWithALogLine) {
    std::vector<std::string> lines;
    const int sink = Log::addSink([&](std::string_view line) { lines.emplace_back(line); });
    cells.sizes = {{160, 80}, {160, 80}, {160, 80}};
    cells.missing = 1;
    TableView* table = makeTable(Size(480, 100), ScrollView::Direction::Horizontal);
    // Removed before the first ASSERT, which may leave the test early while the sink still refers
    // to the local `lines`.
    Log::removeSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("TableView"), std::string::npos);
    // The count covers only cells that exist, while `cell()` still goes by the source's index: 2
    // finds the last cell, at 2 * 160 = 320.
    EXPECT_EQ(table->cellCount(), 2u);
    EXPECT_EQ(table->cell(1), nullptr);
    EXPECT_EQ(cornerInView(table, 2), Vec2(320, 0)) << "the others keep their places";
}

TEST_F(TableViewTest, AReloadReportsAScroll) {
    cells.sizes = {{160, 80}};
    TableView* table = makeTable(Size(480, 100), ScrollView::Direction::Horizontal);
    // Drops what `makeTable` caused. The next reload lays out the same data in the same place, and
    // one scroll is still expected.
    cells.scrolls = 0;
    table->reloadData();
    EXPECT_EQ(cells.scrolls, 1);
}

TEST_F(TableViewTest, ATapOnACellTellsTheDelegate) {
    cells.sizes = {{160, 80}, {160, 80}, {160, 80}, {160, 80}};
    TableView* table = makeTable(Size(480, 100), ScrollView::Direction::Horizontal);
    table->setBounceable(false);
    struct Tap {
        Vec2 inView;
        std::vector<size_t> touched;
    };
    // Cell i starts at x = 160 * i, so 479 is the last whole x of cell 2, and cell 3 starts at
    // 480, right where the view ends.
    const Tap taps[] = {
        {{10, 10}, {0}},   // near the lower-left corner of cell 0
        {{170, 40}, {1}},  // inside cell 1
        {{479, 79}, {2}},  // the far corner of cell 2
        {{300, 90}, {}},   // above the cells, still in the view
        {{500, 40}, {}},   // cell 3 lies there, but outside the view
    };
    for (const Tap& t : taps) {
        SCOPED_TRACE(testing::Message() << "tap at " << t.inView.x << ", " << t.inView.y);
        cells.touched.clear();
        harness->tap(kOrigin + t.inView);
        EXPECT_EQ(cells.touched, t.touched);
    }
}

TEST_F(TableViewTest, ADragOverTheCellsTouchesNone) {
    cells.sizes = {{160, 80}, {160, 80}, {160, 80}, {160, 80}};
    makeTable(Size(480, 100), ScrollView::Direction::Horizontal);
    // A move of 20 is a scroll, so the release must not count as a tap.
    harness->drag(kOrigin + Vec2(200, 40), kOrigin + Vec2(180, 40), 4 * Harness::kFrameSeconds);
    EXPECT_THAT(cells.touched, ::testing::IsEmpty());
    harness->advance(2);
    // A small wobble under the threshold is still a tap.
    harness->drag(kOrigin + Vec2(200, 40), kOrigin + Vec2(200, 45), 2 * Harness::kFrameSeconds);
    // Only the count is checked, because the first drag may have moved another cell under the
    // finger.
    ASSERT_EQ(cells.touched.size(), 1u);
}

TEST_F(TableViewTest, ADelegateThatIsOnlyAScrollDelegateHearsScrolls) {
    // Implements the scroll interface alone, so the table finds no table delegate in it and has
    // nobody to tell about the tap.
    struct ScrollsOnly : ScrollViewDelegate {
        void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
        int scrolls = 0;
    } scrollsOnly;
    cells.sizes = {{160, 80}};
    TableView* table = makeTable(Size(480, 100), ScrollView::Direction::Horizontal);
    table->setDelegate(&scrollsOnly);
    EXPECT_EQ(table->tableDelegate(), nullptr);
    table->reloadData();
    harness->tap(kOrigin + Vec2(10, 10));
    // The one scroll comes from the reload after `setDelegate`; the tap adds none.
    EXPECT_EQ(scrollsOnly.scrolls, 1);
    EXPECT_THAT(cells.touched, ::testing::IsEmpty());
}

// A strip of item pictures on their boxes, the way the play screen lists them.
class ItemStrip : public TableViewDataSource {
public:
    explicit ItemStrip(std::vector<std::string> frames) : frames_(std::move(frames)) {}
    size_t numberOfCells(TableView*) override { return frames_.size(); }
    Size cellSize(TableView*, size_t) override { return {160, 80}; }
    TableViewCell* cellAtIndex(TableView*, size_t index) override {
        TableViewCell* cell = TableViewCell::create();
        Sprite* box = Sprite::create("item-box.png");
        box->setAnchorPoint(Vec2(0, 0));
        box->setScale(0.85f);
        cell->addChild(box);
        Sprite* picture = Sprite::createWithSpriteFrameName(frames_[index]);
        // A negative anchor pushes the picture right and up by a quarter of its scaled size: one
        // 80 wide is drawn 40 wide and starts 10 from the cell's left edge.
        picture->setAnchorPoint(Vec2(-0.25f, -0.25f));
        picture->setScale(0.5f);
        cell->addChild(picture);
        return cell;
    }

private:
    std::vector<std::string> frames_;
};

TEST_F(TableViewTest, ScreenshotOfAStripOfItemPictures) {
    // The sheet must be loaded before the reload, because the cells look their pictures up by
    // frame name.
    ASSERT_TRUE(
        Stage::instance()->spriteFrameCache().addSpriteFramesWithFile("levels/bedroom/list.plist"));
    ItemStrip strip({"O-Socks", "O-T-Shirt", "O-Top Hat", "O-Dress"});
    scene = Scene::create();
    scene->addChild(ColorLayer::create(Color4B{40, 60, 90, 255}));
    TableView* table = TableView::create(&strip, Size(480, 100));
    table->setDirection(ScrollView::Direction::Horizontal);
    table->setBounceable(false);
    table->setPosition(Vec2(240, 40));
    scene->addChild(table);
    table->reloadData();
    // Four cells make 640 in a view of 480, so offsets run from -160 to 0 and -80 is the middle.
    table->setContentOffset(Vec2(-80, 0));  // half a cell in: both ends show the clip
    runScene(scene);
    EXPECT_EQ(table->cellCount(), 4u);
    std::string error;
    ASSERT_TRUE(harness->screenshot(outputFolder() + "/tableview-strip.png", &error)) << error;

    // The view spans x 240..719 and, from the top, y 520..599; the cells start at x 160, one
    // every 160.
    const Color4B backdrop{40, 60, 90, 255};
    // The T-shirt's cell covers x 320 to 479 and is probed at 400. The dress' cell runs from 640
    // to 799, but the view ends at 719, so 715 shows it and 760 does not.
    const testsupport::PixelProbe probes[] = {
        {"the socks' cell, clipped at the view's left", 200, 560, backdrop},
        {"the socks' box inside the view", 245, 540, {253, 246, 230, 255}},
        {"the T-shirt, light blue", 400, 565, {183, 228, 234, 255}},
        {"the T-shirt's box", 400, 540, {253, 246, 230, 255}},
        {"the top hat, black", 560, 560, {33, 33, 33, 255}},
        {"the dress, blue", 715, 565, {21, 101, 192, 255}},
        {"the dress' cell, clipped at the view's right", 760, 560, backdrop},
        {"below the strip", 400, 610, backdrop},
    };
    const Image shown = frame();
    for (const testsupport::PixelProbe& probe : probes)
        EXPECT_TRUE(probe.shownIn(shown));
}

}  // namespace
}  // namespace engine
