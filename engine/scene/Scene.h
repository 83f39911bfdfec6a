#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the stage shows: the size of the window, placed by its
// lower-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // True for the scenes that stand between two others while they change hands.
    virtual bool isTransition() const { return false; }

protected:
    Scene() = default;
};

}  // namespace engine
