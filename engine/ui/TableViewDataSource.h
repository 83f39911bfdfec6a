#pragma once

#include <cstddef>

#include "engine/base/Geometry.h"

namespace engine {

class TableView;
class TableViewCell;

// Supplies the cells of a table view. The table asks during reloadData().
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual size_t numberOfCells(TableView* table) = 0;
    // The size of the cell at `index` (below numberOfCells).
    virtual Size cellSize(TableView* table, size_t index) = 0;
    // A new autoreleased cell for `index` (below numberOfCells), without a parent.
    virtual TableViewCell* cellAtIndex(TableView* table, size_t index) = 0;
};

}  // namespace engine
