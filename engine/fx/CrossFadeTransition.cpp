/*
 * Blends two scenes by drawing the incoming picture over the outgoing one, with progress passed to
 * its tint.
 */
#include "engine/fx/CrossFadeTransition.h"

#include "engine/base/Create.h"

namespace engine {

CrossFadeTransition* CrossFadeTransition::create(float duration, Scene* incoming) {
    return engine::create<CrossFadeTransition>(&CrossFadeTransition::initWithDuration, duration,
                                               incoming);
}

void CrossFadeTransition::compose(TransitionCanvas& canvas, float progress) {
    // Comes first so that the incoming picture lies on top; it has no tint of its own.
    canvas.drawPicture(TransitionCanvas::Picture::Outgoing);
    canvas.drawPicture(TransitionCanvas::Picture::Incoming, Affine::identity(),
                       TransitionCanvas::tint(1, progress));
}

}  // namespace engine
