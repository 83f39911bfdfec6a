/*
 * Swaps the outgoing picture for the incoming one at half time, under a veil of colour that
 * thickens until the swap and thins after it.
 */
#include "engine/fx/FadeTransition.h"

#include "engine/base/Create.h"

namespace engine {

FadeTransition* FadeTransition::create(float duration, Scene* incoming, Color3B color) {
    FadeTransition* transition =
        engine::create<FadeTransition>(&FadeTransition::initWithDuration, duration, incoming);
    if (transition)
        transition->color_ = color;
    return transition;
}

void FadeTransition::compose(TransitionCanvas& canvas, float progress) {
    const bool fadingOut = progress < 0.5f;
    canvas.drawPicture(fadingOut ? TransitionCanvas::Picture::Outgoing
                                 : TransitionCanvas::Picture::Incoming);
    // Progress 0.25 and 0.75 both give a cover of 0.5; at 0.5 it is 1, so the swap is hidden.
    const float cover = fadingOut ? progress * 2 : (1 - progress) * 2;
    const Color4B veil = TransitionCanvas::tint(1, cover);
    canvas.fill(Color4B{color_.r, color_.g, color_.b, veil.a});
}

}  // namespace engine
