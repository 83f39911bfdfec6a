#pragma once

#include "engine/fx/Transition.h"

namespace engine {

// The outgoing scene fades to a colour (black by default) in the first half,
// the incoming scene fades in from it in the second.
class FadeTransition final : public Transition {
public:
    // Null (with a log line) when `incoming` is null or on the stage already.
    static FadeTransition* create(float duration, Scene* incoming,
                                  Color3B color = Color3B::black());
    const char* typeName() const override { return "fade"; }

protected:
    void compose(TransitionCanvas& canvas, float progress) override;

private:
    FadeTransition() = default;
    friend class Creation;
    Color3B color_ = Color3B::black();
};

}  // namespace engine
