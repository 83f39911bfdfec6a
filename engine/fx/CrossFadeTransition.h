#pragma once

#include "engine/fx/Transition.h"

namespace engine {

// The incoming scene fades in over the outgoing one.
class CrossFadeTransition final : public Transition {
public:
    // Null (with a log line) when `incoming` is null or on the stage already.
    static CrossFadeTransition* create(float duration, Scene* incoming);
    const char* typeName() const override { return "crossFade"; }

protected:
    void compose(TransitionCanvas& canvas, float progress) override;

private:
    CrossFadeTransition() = default;
    friend class Creation;
};

}  // namespace engine
