#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class ScrollView;
struct ZoomGesture;
}  // namespace engine

// The zoom of the play scene's picture, shared by the zoom buttons and the pinch and wheel:
// the scroll view itself is scaled about its lower-left corner, from the normal view (1.0) to
// the zoom-in button's (1.5), and its content size follows the scale, so that a pan reaches
// the picture's edges and the picture always covers the view's part on the screen.
class PictureZoom final {
public:
    static constexpr float kNormalScale = 1.0f;
    static constexpr float kZoomedScale = 1.5f;
    // The heads-up bar under the view.
    static constexpr float kHudHeight = 120;

    // The content size at `scale` (clamped to the limits) in a window of `window`: the window
    // at the normal scale, (1.4 W − 70, 1.4 H − 85) at the zoom-in button's, and in between
    // never more than what keeps the picture covering the view.
    static engine::Size contentSizeFor(float scale, engine::Size window);

    // Scales `view` by the gesture's factor (within the limits) about its centre, then pans by
    // its pan: the point of the picture under the centre comes to lie under centre + pan, as
    // far as the scroll range lets it. Returns the new scale.
    static float zoom(engine::ScrollView& view, const engine::ZoomGesture& gesture,
                      engine::Size window);
};
