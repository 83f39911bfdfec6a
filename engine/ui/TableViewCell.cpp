/*
 * Sets cells up so that the corner TableView::reloadData() works out can serve directly as their
 * position.
 */
#include "engine/ui/TableViewCell.h"

#include "engine/base/Create.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    return engine::create<TableViewCell>(&TableViewCell::init);
}

bool TableViewCell::init() {
    if (!Node::init())
        return false;
    setIgnoreAnchorPointForPosition(true);
    return true;
}

}  // namespace engine
