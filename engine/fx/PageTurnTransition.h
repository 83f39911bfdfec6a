#pragma once

#include "engine/fx/Transition.h"

namespace engine {

// Turning forwards, the outgoing scene is a page that curls over from its
// right edge, around a rolling fold, and uncovers the incoming scene;
// backwards, the incoming page uncurls onto the outgoing one. The fold is
// cut into narrow strips, shaded like a lit cylinder.
class PageTurnTransition final : public Transition {
public:
    // Null (with a log line) when `incoming` is null or on the stage already.
    static PageTurnTransition* create(float duration, Scene* incoming, bool backwards = false);
    bool isBackwards() const { return backwards_; }
    const char* typeName() const override { return "pageTurn"; }

protected:
    void compose(TransitionCanvas& canvas, float progress) override;

private:
    PageTurnTransition() = default;
    friend class Creation;
    bool backwards_ = false;
};

}  // namespace engine
