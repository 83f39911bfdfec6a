#pragma once

#include "engine/fx/Transition.h"

namespace engine {

// The outgoing scene shrinks away towards the right while the incoming one
// grows over it from the left.
class ShrinkGrowTransition final : public Transition {
public:
    // Null (with a log line) when `incoming` is null or on the stage already.
    static ShrinkGrowTransition* create(float duration, Scene* incoming);
    const char* typeName() const override { return "shrinkGrow"; }

protected:
    void compose(TransitionCanvas& canvas, float progress) override;

private:
    ShrinkGrowTransition() = default;
    friend class Creation;
};

}  // namespace engine
