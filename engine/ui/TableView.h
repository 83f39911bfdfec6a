#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/ScrollView.h"

namespace engine {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// A scroll view that lines up cells from a data source, one after another:
// left to right when horizontal, top to bottom when vertical (index 0 at the
// top; the default). The content is as long as the cells together and as
// wide as the view. reloadData() asks the data source again and rebuilds
// every cell. A touch that begins and ends on a cell without turning into a
// drag tells the delegate which cell it was.
class TableView : public ScrollView {
public:
    // `dataSource` is not owned; it must outlive the table or be cleared.
    static TableView* create(TableViewDataSource* dataSource, Size viewSize);
    bool initWithDataSource(TableViewDataSource* dataSource, Size viewSize);

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* dataSource() const { return dataSource_; }
    // Takes any scroll view delegate; one that is a TableViewDelegate also hears cell touches.
    void setDelegate(ScrollViewDelegate* delegate) override;
    TableViewDelegate* tableDelegate() const { return tableDelegate_; }

    // Drops every cell and builds them anew. The first reload, and the first
    // after a change of direction, shows the start (index 0); later ones keep
    // the start edge where it was. Reports a scroll.
    void reloadData();

    size_t cellCount() const { return cells_.size(); }
    // The cell at `index`, null when there is none.
    TableViewCell* cell(size_t index) const;
    // The cell under `worldPoint` inside the view, null when there is none.
    TableViewCell* cellAtPoint(Vec2 worldPoint) const;

protected:
    TableView() = default;
    friend class Creation;
    void touchEnded(Touch* touch) override;

private:
    bool isHorizontal() const { return direction() == Direction::Horizontal; }
    Size safeCellSize(size_t index);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    std::vector<RefPtr<TableViewCell>> cells_;
    bool laidOut_ = false;
    bool laidOutHorizontally_ = false;
};

}  // namespace engine
