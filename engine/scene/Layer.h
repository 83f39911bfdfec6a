#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-window node placed by its lower-left corner; screens derive from it.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
    friend class Creation;
};

}  // namespace engine
