#include "engine/fx/CrossFadeTransition.h"

namespace engine {

CrossFadeTransition* CrossFadeTransition::create(float duration, Scene* incoming) {
    return initialised(new CrossFadeTransition(), duration, incoming);
}

void CrossFadeTransition::compose(TransitionCanvas& canvas, float progress) {
    canvas.drawPicture(TransitionCanvas::Picture::Outgoing);
    canvas.drawPicture(TransitionCanvas::Picture::Incoming, Affine::identity(),
                       TransitionCanvas::tint(1, progress));
}

}  // namespace engine
