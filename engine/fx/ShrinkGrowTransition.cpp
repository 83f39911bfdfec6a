/*
 * Draws both scenes scaled about fixed pivots a third of the width from either side, with scales
 * that add up to 1.
 */
#include "engine/fx/ShrinkGrowTransition.h"

#include "engine/base/Create.h"

namespace engine {
namespace {

// Read from right to left: the pivot moves to the origin, the scale applies, and the pivot moves
// back, so it stays still.
Affine scaledAbout(Vec2 pivot, float scale) {
    return Affine::translation(pivot.x, pivot.y) * Affine::scaling(scale, scale) *
           Affine::translation(-pivot.x, -pivot.y);
}

}  // namespace

ShrinkGrowTransition* ShrinkGrowTransition::create(float duration, Scene* incoming) {
    return engine::create<ShrinkGrowTransition>(&ShrinkGrowTransition::initWithDuration, duration,
                                                incoming);
}

void ShrinkGrowTransition::compose(TransitionCanvas& canvas, float progress) {
    const Size s = canvas.designSize();
    // Eased out: quick at first, settling at the end.
    const float grown = 1 - (1 - progress) * (1 - progress);
    // At progress 0.5 grown is 0.75, leaving this picture at a quarter size.
    canvas.drawPicture(TransitionCanvas::Picture::Outgoing,
                       scaledAbout(Vec2(s.width * 2 / 3, s.height / 2), 1 - grown));
    canvas.drawPicture(TransitionCanvas::Picture::Incoming,
                       scaledAbout(Vec2(s.width / 3, s.height / 2), grown));
}

}  // namespace engine
