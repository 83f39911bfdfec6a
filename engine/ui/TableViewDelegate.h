#pragma once

#include "engine/ui/ScrollViewDelegate.h"

namespace engine {

class TableView;
class TableViewCell;

// Hears a table view: the scroll and zoom reports of its scroll view, and taps on cells.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // A touch began and ended on `cell` without turning into a drag.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

}  // namespace engine
