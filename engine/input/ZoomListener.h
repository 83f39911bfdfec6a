#pragma once

#include <functional>

#include "engine/base/Ref.h"

namespace engine {

struct ZoomGesture;

// Hears zoom gestures (pinches, the wheel) for a node. Gestures go to the listeners of the
// nodes on the stage, the node drawn last first; onZoom returns whether it used the gesture,
// and a used gesture goes no further.
class ZoomListener final : public Ref {
public:
    static ZoomListener* create();

    std::function<bool(const ZoomGesture&)> onZoom;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    ZoomListener() = default;
    friend class Creation;
    bool enabled_ = true;
};

}  // namespace engine
