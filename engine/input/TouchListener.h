#pragma once

#include <functional>

#include "engine/base/Ref.h"

namespace engine {

class Node;
class Touch;

// Receives one touch at a time for a node. onTouchBegan returns whether the
// listener claims the touch; only a claiming listener hears its moves and
// its end. A claiming listener that swallows hides the touch from the
// listeners behind it.
class TouchListener final : public Ref {
public:
    static TouchListener* create();

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool swallowsTouches() const { return swallow_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    TouchListener() = default;
    bool swallow_ = false;
    bool enabled_ = true;
};

}  // namespace engine
