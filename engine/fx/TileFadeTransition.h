#pragma once

#include "engine/fx/Transition.h"

namespace engine {

// The outgoing scene breaks into a grid of tiles that shrink and fade in
// order of their distance from the bottom-left corner, uncovering the
// incoming scene.
class TileFadeTransition final : public Transition {
public:
    // Null (with a log line) when `incoming` is null or on the stage already.
    static TileFadeTransition* create(float duration, Scene* incoming);
    const char* typeName() const override { return "tileFade"; }

protected:
    void compose(TransitionCanvas& canvas, float progress) override;
    // Until the first tile starts to fade, the whole tiles hide the incoming scene.
    bool shows(TransitionCanvas::Picture picture, float progress) const override {
        return picture == TransitionCanvas::Picture::Outgoing || progress > 0;
    }
    // The whole tiles, overlapping, copy the outgoing scene pixel for pixel.
    bool showsOutgoingAsItIs(float progress) const override { return progress <= 0; }

private:
    TileFadeTransition() = default;
    friend class Creation;
};

}  // namespace engine
