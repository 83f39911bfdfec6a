#pragma once

#include <cstddef>

#include "engine/scene/Node.h"

namespace engine {

// One cell of a table view: a node placed by its lower-left corner that the
// table gives its index, position and cell size (as content size).
class TableViewCell : public Node {
public:
    static constexpr size_t kNoIndex = static_cast<size_t>(-1);

    static TableViewCell* create();
    bool init() override;

    size_t index() const { return index_; }
    void setIndex(size_t index) { index_ = index; }

protected:
    TableViewCell() = default;
    friend class Creation;

private:
    size_t index_ = kNoIndex;
};

}  // namespace engine
