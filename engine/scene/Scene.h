#pragma once

#include <string>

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
    // The name the scene is reported under: its own name if it has one, else
    // the class name of the layer that makes it (its first child), else its
    // own class name.
    std::string reportedName() const;

protected:
    Scene() = default;
    friend class Creation;
};

}  // namespace engine
