#pragma once

#include <functional>

#include "engine/base/Ref.h"

namespace engine {

class KeyPress;

// Hears key presses for a node. Presses go to the listeners of the nodes on
// the stage, the node drawn last first; onKeyPressed returns whether it used
// the press, and a used press goes no further.
class KeyListener final : public Ref {
public:
    static KeyListener* create();

    std::function<bool(const KeyPress&)> onKeyPressed;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    KeyListener() = default;
    friend class Creation;
    bool enabled_ = true;
};

}  // namespace engine
