/*
 * Lays out cells along one axis of a scroll view and turns touches into taps on cells. Creating a
 * table asks nothing of the data source; reloadData() does, first for the sizes, then for the
 * cells, which it adds to the container and holds in cells_. The lookups by index and by point
 * search that list, and touchEnded() relies on the latter.
 */
#include "engine/ui/TableView.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace engine {

TableView* TableView::create(TableViewDataSource* dataSource, Size viewSize) {
    return engine::create<TableView>(&TableView::initWithDataSource, dataSource, viewSize);
}

bool TableView::initWithDataSource(TableViewDataSource* dataSource, Size viewSize) {
    if (!initWithViewSize(viewSize, nullptr))
        return false;
    dataSource_ = dataSource;
    setDirection(Direction::Vertical);
    setContentSize(Size(viewSize.width, 0));
    return true;
}

void TableView::setDelegate(ScrollViewDelegate* delegate) {
    ScrollView::setDelegate(delegate);
    tableDelegate_ = dynamic_cast<TableViewDelegate*>(delegate);
}

Size TableView::safeCellSize(size_t index) {
    const Size size = dataSource_->cellSize(this, index);
    // The comparison is negated so that NaN fails it too; one such size would spoil the summed
    // length and every place worked out from it.
    if (!(size.width >= 0 && size.height >= 0) || !std::isfinite(size.width) ||
        !std::isfinite(size.height)) {
        Log::writef("TableView: the data source gave the cell %zu the size %g x %g; taken as empty",
                    index, size.width, size.height);
        return Size();
    }
    return size;
}

void TableView::reloadData() {
    for (auto& old : cells_)
        old->removeFromParent();
    cells_.clear();

    const Size oldContent = contentSize();
    const size_t count = dataSource_ ? dataSource_->numberOfCells(this) : 0;
    std::vector<Size> sizes;
    sizes.reserve(count);
    float length = 0;
    for (size_t i = 0; i < count; ++i) {
        // All sizes are gathered before any cell is placed, because a vertical cell's place
        // depends on the total length.
        sizes.push_back(safeCellSize(i));
        length += isHorizontal() ? sizes.back().width : sizes.back().height;
    }
    const Size view = viewSize();
    setContentSize(isHorizontal() ? Size(length, view.height) : Size(view.width, length));

    // Cells run from the left, or down from the top.
    float along = 0;
    for (size_t i = 0; i < count; ++i) {
        const Size size = sizes[i];
        // Vertical cells 40, 60 and 50 high give a length of 150 and corners at y 110, 50 and 0.
        const Vec2 corner = isHorizontal() ? Vec2(along, 0) : Vec2(0, length - along - size.height);
        // Moves on before the cell is checked, so a refused cell leaves a gap and the others keep
        // their places.
        along += isHorizontal() ? size.width : size.height;
        TableViewCell* made = dataSource_->cellAtIndex(this, i);
        if (!made || made->parent()) {
            Log::writef("TableView: the data source gave no usable cell for index %zu", i);
            continue;
        }
        made->setIndex(i);
        made->setPosition(corner);
        made->setContentSize(size);
        container()->addChild(made);
        cells_.emplace_back(made);
    }

    // A view 100 high over 150 of content starts at y = 100 - 150 = -50. If the content grows to
    // 200, the next reload adds 150 - 200 and gives -100, which is the top again.
    Vec2 offset = contentOffset();
    if (!laidOut_ || laidOutHorizontally_ != isHorizontal()) {
        offset = isHorizontal() ? Vec2(0, 0) : Vec2(0, view.height - length);
    } else if (!isHorizontal()) {
        offset.y += oldContent.height - length;  // the top edge stays where it was
    }
    laidOut_ = true;
    laidOutHorizontally_ = isHorizontal();
    setContentOffset(offset);
}

TableViewCell* TableView::cell(size_t index) const {
    // Refused cells are not stored, so a cell's place in cells_ can differ from its index.
    for (const auto& c : cells_) {
        if (c->index() == index)
            return c.get();
    }
    return nullptr;
}

TableViewCell* TableView::cellAtPoint(Vec2 worldPoint) const {
    if (!isInsideView(worldPoint))
        return nullptr;
    const Vec2 inContent = container()->convertToNodeSpace(worldPoint);
    for (const auto& c : cells_) {
        if (c->parent() == container() && c->boundingBox().containsPoint(inContent)) {
            return c.get();
        }
    }
    return nullptr;
}

void TableView::touchEnded(Touch* touch) {
    // Read before the base class handles the end of the touch, which may change both.
    const bool tapped = isTracking() && !isTouchMoved();
    ScrollView::touchEnded(touch);
    if (!tapped || !tableDelegate_)
        return;
    // Holds the cell, and below the table, through the callback: the delegate may reload the
    // table, which empties cells_, or let go of it.
    RefPtr<TableViewCell> touched = cellAtPoint(touch->location());
    if (!touched || touched.get() != cellAtPoint(touch->startLocation()))
        return;
    RefPtr<TableView> keep(this);
    tableDelegate_->tableCellTouched(this, touched.get());
}

}  // namespace engine
