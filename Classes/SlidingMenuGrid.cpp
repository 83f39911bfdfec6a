/*
 * Lays menu items out in pages and shifts the whole layer so that one page shows. Building counts
 * the pages; the touch handlers and gotoPage then work from that count and a current page counted
 * from 0. A touch may pick an item when it begins, drops the pick or drags the layer as it moves,
 * and at its end settles on a page or activates the picked item. Settling goes through
 * moveToCurrentPage, which also reports the page.
 */
#include "SlidingMenuGrid.h"

#include <cmath>

#include "engine/action/MoveTo.h"
#include "engine/base/Create.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/Stage.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "Utils.h"

SlidingMenuGrid* SlidingMenuGrid::createWithArray(const std::vector<engine::MenuItem*>* items,
                                                  int cols, int rows, engine::Vec2 gridPosition,
                                                  engine::Vec2 spacing, bool vertical) {
    return engine::create<SlidingMenuGrid>(&SlidingMenuGrid::initWithArray, items, cols, rows,
                                           gridPosition, spacing, vertical);
}

bool SlidingMenuGrid::init() {
    if (!Layer::init())
        return false;
    pageSize = Utils::windowSize();
    return true;
}

bool SlidingMenuGrid::initWithArray(const std::vector<engine::MenuItem*>* items, int cols, int rows,
                                    engine::Vec2 blockCentre, engine::Vec2 itemSpacing,
                                    bool vertical) {
    if (!Layer::init() || !items)
        return false;
    pageSize = Utils::windowSize();
    selectedItem = nullptr;

    engine::TouchListener::listenFor(
        this,
        {&SlidingMenuGrid::TouchBegan, &SlidingMenuGrid::TouchMoved, &SlidingMenuGrid::TouchEnded,
         &SlidingMenuGrid::TouchCancelled},
        true);

    itemMenu = engine::Menu::create();
    addChild(itemMenu, 0);
    itemMenu->setPosition(0, 0);
    for (engine::MenuItem* item : *items) {
        // A null entry leaves no gap in the grid, because the layout walks the menu's children and
        // not this list.
        if (item)
            itemMenu->addChild(item, 1, item->tag());
    }

    // The layout reads the spacing and the block centre from the fields, so they must be set
    // before the grid is built below.
    spacing = itemSpacing;
    currentPage = 0;
    moving = false;
    rowCount = rows;
    gridPosition = blockCentre;
    swipeDeadZone = 10.0f;
    verticalPaging = vertical;
    moveTimeFactor = 1.0f;
    touchState = 0;
    if (vertical) {
        buildGridVertical(cols, rows);
    } else {
        buildGrid(cols, rows);
    }
    return true;
}

void SlidingMenuGrid::onExit() {
    Layer::onExit();
    engine::Stage::instance()->eventDispatcher().removeListenersFor(this);
}

// Fills rows from left to right and pages from top to bottom in one walk. During the walk
// pageCount is the number of full pages so far, which is also the index of the page being filled;
// `place` relies on this to shift each item to its page.
template <class Place>
void SlidingMenuGrid::layOut(int cols, int rows, Place place) {
    const auto& items = itemMenu->children();
    pageCount = 0;
    int col = 0;
    int row = 0;
    // Centre of the first column: 3 columns 100 apart around x = 240 start at 240 - 150 + 50 =
    // 140, then follow at 240 and 340.
    const float startX = gridPosition.x - cols * spacing.x * 0.5f + spacing.x * 0.5f;
    // gridPosition.y counts down from the top but node positions count up from the bottom, hence
    // the subtraction from the page height.
    const float startY =
        pageSize.height - gridPosition.y + rows * spacing.y * 0.5f - spacing.y * 0.5f;
    for (engine::Node* item : items) {
        item->setPosition(place(startX + col * spacing.x, startY - row * spacing.y));
        if (++col == cols) {
            col = 0;
            if (++row == rows) {
                ++pageCount;
                row = 0;
            }
        }
    }
    // Counts a last page that is only partly filled: 20 items at 3 x 4 fill one page of 12, and 20
    // > 12 adds the second. With 24 items the loop has already counted both.
    if (static_cast<int>(items.size()) > cols * rows * pageCount)
        ++pageCount;
}

void SlidingMenuGrid::buildGrid(int cols, int rows) {
    layOut(cols, rows,
           [this](float x, float y) { return engine::Vec2(x + pageCount * pageSize.width, y); });
}

void SlidingMenuGrid::buildGridVertical(int cols, int rows) {
    layOut(cols, rows,
           [this](float x, float y) { return engine::Vec2(x, y - pageCount * pageSize.height); });
}

engine::MenuItem* SlidingMenuGrid::GetItemWithinTouch(const engine::Touch* touch) const {
    const engine::Vec2 location = touch->location();
    for (engine::Node* child : itemMenu->children()) {
        auto* item = dynamic_cast<engine::MenuItem*>(child);
        if (!item)
            continue;
        // The box test is made in the item's own space, so it holds wherever paging has moved the
        // layer.
        const engine::Vec2 local = item->convertToNodeSpace(location);
        const engine::Size size = item->contentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) {
            return item;
        }
    }
    return nullptr;
}

bool SlidingMenuGrid::TouchBegan(engine::Touch* touch) {
    // Recorded even while a touch is being tracked, so a drag is measured from the latest touch to
    // begin.
    touchOrigin = touch->locationInView();
    if (touchState != 0)
        return true;
    if (!moving) {
        selectedItem = GetItemWithinTouch(touch);
        if (selectedItem && selectedItem->isEnabled())
            selectedItem->selected();
    }
    touchState = 1;
    return true;
}

void SlidingMenuGrid::TouchMoved(engine::Touch* touch) {
    const engine::MenuItem* under = GetItemWithinTouch(touch);
    // Sliding off the picked item drops the press. This move does not drag yet, but later ones
    // can, since nothing is picked any more.
    if (!under && selectedItem) {
        if (selectedItem->isEnabled())
            selectedItem->unselected();
        selectedItem = nullptr;
        touchState = 0;
        return;
    }
    // Over an item with a pick still held, the touch remains a press. Without a pick, passing over
    // items does not stop a drag.
    if (under && selectedItem)
        return;

    touchCurrent = touch->locationInView();
    // Signed distance along the paging axis. The vertical difference is reversed so that an upward
    // drag is positive: from y = 500 to y = 400 gives 100.
    moveDistance = verticalPaging ? touchOrigin.y - touchCurrent.y : touchCurrent.x - touchOrigin.x;
    if (!moving) {
        // The first move only starts the drag.
        moving = true;
        return;
    }
    setPosition(GetPositionOfCurrentPageWithOffset(moveDistance));
}

void SlidingMenuGrid::TouchEnded(engine::Touch*) {
    if (moving) {
        moving = false;
        // The fraction is cut off first: with a dead zone of 10, a drag of 10.9 counts as 10 and
        // turns nothing, while 11 does.
        const bool beyondDeadZone = swipeDeadZone < std::fabs(std::trunc(moveDistance));
        if (pageCount > 1 && beyondDeadZone) {
            const bool forward = moveDistance > 0;
            // Vertical: up shows the next page. Horizontal: left shows the next page.
            const bool towardsNext = verticalPaging ? forward : !forward;
            if (towardsNext && currentPage + 1 < pageCount) {
                ++currentPage;
            } else if (!towardsNext && currentPage > 0) {
                --currentPage;
            }
        }
        // Also a drag too short to turn the page ends on a page: it springs back.
        if (pageCount > 0)
            moveToCurrentPage();
    } else if (selectedItem && selectedItem->isEnabled()) {
        // A reference of its own keeps the item alive until activate() returns, even if its
        // callback clears the pick.
        engine::RefPtr<engine::MenuItem> item = selectedItem;
        item->unselected();
        item->activate();
    }
    touchState = 0;
}

void SlidingMenuGrid::TouchCancelled(engine::Touch*) {
    if (!selectedItem)
        return;
    if (selectedItem->isEnabled())
        selectedItem->unselected();
    selectedItem = nullptr;
    touchState = 0;
}

// The layer moves against the pages: with pages 480 wide, page index 2 starts at x = 960, so the
// layer stands at -960. Vertical pages lie below one another, so there the layer moves up.
engine::Vec2 SlidingMenuGrid::GetPositionOfCurrentPage() const {
    return verticalPaging ? engine::Vec2(0, currentPage * pageSize.height)
                          : engine::Vec2(-currentPage * pageSize.width, 0);
}

engine::Vec2 SlidingMenuGrid::GetPositionOfCurrentPageWithOffset(float offset) const {
    const engine::Vec2 page = GetPositionOfCurrentPage();
    return verticalPaging ? engine::Vec2(page.x, page.y + offset)
                          : engine::Vec2(page.x + offset, page.y);
}

// The callback runs as the slide is started, not when it arrives, and also when a drag springs
// back to the same page.
void SlidingMenuGrid::moveToCurrentPage() {
    runAction(engine::MoveTo::create(0.3f * moveTimeFactor, GetPositionOfCurrentPage()));
    if (pageChanged_)
        pageChanged_(currentPage);
}

// The lower limit comes last so that a grid without pages still gives 1, which gotoPage turns into
// index 0.
int SlidingMenuGrid::limitPage(int page) const {
    if (page > pageCount)
        page = pageCount;
    return page < 1 ? 1 : page;
}

void SlidingMenuGrid::gotoPage(int page) {
    currentPage = limitPage(page) - 1;
    moveToCurrentPage();
}

// The label becomes a child of this layer, so it travels with its page when the layer moves.
void SlidingMenuGrid::setPageLabel(int page, engine::Node* node, bool above) {
    if (!node)
        return;
    addChild(node, 1);
    const int p = limitPage(page);
    const float h = node->contentSize().height;
    // Distance between the centres of block and label: 4 rows 100 apart and a label 40 high give
    // 200 + 20 = 220.
    const float halfBlock = rowCount * spacing.y * 0.5f + h / 2;
    const float centreY = pageSize.height - gridPosition.y;
    float x = gridPosition.x;
    float y = above ? centreY + halfBlock : centreY - halfBlock;
    if (verticalPaging) {
        y -= (p - 1) * pageSize.height;
    } else {
        x += (p - 1) * pageSize.width;
    }
    node->setPosition(x, y);
}
