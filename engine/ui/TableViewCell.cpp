#include "engine/ui/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool TableViewCell::init() {
    if (!Node::init())
        return false;
    setIgnoreAnchorPointForPosition(true);
    return true;
}

}  // namespace engine
