#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItem;
class Touch;
}  // namespace engine

// A window-sized layer that lays menu items out in a grid of cols x rows per
// page, on as many pages as they need, and turns the pages by swipe or by
// gotoPage. Pages lie side by side (or one below the other with vertical
// paging); the grid brings a page into view by moving its own layer, so
// callers place the items through `gridPosition`, never by moving the grid.
//
// Touches that begin on an enabled, visible item belong to the inner menu,
// which presses the item. The grid takes every other touch that reaches it
// (and swallows it): a drag longer than the dead zone turns the page, a tap
// on a disabled item picks it without activating it. Every drag ends with
// the grid on a page: one that does not turn the page springs back.
class SlidingMenuGrid : public engine::Layer {
public:
    // A grid of `items` (read only; null fails), `cols` per row and `rows` per
    // page. `gridPosition` is the centre of each page's block of items: x from
    // the page's left edge, y downward from the window's top edge. `spacing`
    // is the distance between neighbouring item centres. Null on failure.
    static SlidingMenuGrid* createWithArray(const std::vector<engine::MenuItem*>* items, int cols,
                                            int rows, engine::Vec2 gridPosition,
                                            engine::Vec2 spacing, bool vertical);
    bool initWithArray(const std::vector<engine::MenuItem*>* items, int cols, int rows,
                       engine::Vec2 gridPosition, engine::Vec2 spacing, bool vertical);
    // The base layer with `pageSize` set to the window size; no factory uses it.
    bool init() override;
    // Also removes the grid's own touch listener.
    void onExit() override;

    // Lay the items out page by page, row by row, and count the pages.
    void buildGrid(int cols, int rows);
    void buildGridVertical(int cols, int rows);

    // The first item of the inner menu whose box holds the touch, or null
    // (neither visibility nor the enabled state is tested).
    engine::MenuItem* GetItemWithinTouch(const engine::Touch* touch) const;

    bool TouchBegan(engine::Touch* touch);
    void TouchMoved(engine::Touch* touch);
    void TouchEnded(engine::Touch* touch);
    void TouchCancelled(engine::Touch* touch);

    // Moves the grid to the current page in 0.3 s x moveTimeFactor.
    void moveToCurrentPage();
    // Where the grid stands to show the current page (plus `offset` along the
    // paging direction).
    engine::Vec2 GetPositionOfCurrentPage() const;
    engine::Vec2 GetPositionOfCurrentPageWithOffset(float offset) const;
    // Moves to `page`, counted from 1 and limited to the pages there are.
    void gotoPage(int page);
    // Counted from 0.
    int getCurrentPage() const { return currentPage; }
    int getPageCount() const { return pageCount; }
    float GetSwipeDeadZone() const { return swipeDeadZone; }
    void SetSwipeDeadZone(float deadZone) { swipeDeadZone = deadZone; }
    bool IsVerticallyPaged() const { return verticalPaging; }
    // Changes the paging direction only; the items stay where they are.
    void SetVerticalPaging(bool vertical) { verticalPaging = vertical; }
    // Adds `node` (null: nothing) as a caption centred just above or below the
    // block of items of `page` (counted from 1, limited like gotoPage).
    void setPageLabel(int page, engine::Node* node, bool above);

    // Called with the page (counted from 0) each time the grid moves to a page.
    void setPageChangedCallback(std::function<void(int)> callback) {
        pageChanged_ = std::move(callback);
    }

    engine::Menu* getItemMenu() const { return itemMenu; }
    bool isMoving() const { return moving; }

protected:
    SlidingMenuGrid() = default;
    friend class engine::Creation;

private:
    // `page` limited to 1 ... pageCount (1 when there are no pages).
    int limitPage(int page) const;
    template <class Place>
    void layOut(int cols, int rows, Place place);

    int touchState = 0;
    engine::RefPtr<engine::MenuItem> selectedItem;
    engine::Vec2 spacing;
    engine::Vec2 gridPosition;
    engine::Vec2 touchOrigin;
    engine::Vec2 touchCurrent;
    engine::Size pageSize;
    int pageCount = 0;
    int currentPage = 0;
    bool moving = false;
    bool verticalPaging = false;
    float moveDistance = 0;
    float swipeDeadZone = 10.0f;
    float moveTimeFactor = 1.0f;
    int rowCount = 0;
    engine::Menu* itemMenu = nullptr;
    std::function<void(int)> pageChanged_;
};
