#pragma once

#include "engine/fx/Transition.h"

namespace engine {

// The outgoing scene zooms out while it flips about a diagonal axis, seen
// in perspective, for the first half; the incoming scene flips in and zooms
// back to full size in the second. The orientation names the way the
// scenes turn over.
class ZoomFlipTransition final : public Transition {
public:
    enum class Orientation { LeftOver, RightOver, UpOver, DownOver };
    // Null (with a log line) when `incoming` is null or on the stage already.
    static ZoomFlipTransition* create(float duration, Scene* incoming,
                                      Orientation orientation = Orientation::LeftOver);
    Orientation orientation() const { return orientation_; }
    const char* typeName() const override { return "zoomFlip"; }

protected:
    void compose(TransitionCanvas& canvas, float progress) override;

private:
    ZoomFlipTransition() = default;
    friend class Creation;
    Orientation orientation_ = Orientation::LeftOver;
};

}  // namespace engine
