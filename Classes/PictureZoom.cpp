#include "PictureZoom.h"

#include <algorithm>
#include <cmath>

#include "engine/input/ZoomGesture.h"
#include "engine/ui/ScrollView.h"

namespace {

// The largest content that keeps the picture (the window's size, at the container's origin)
// covering the view's part on the screen at `scale`: the view grows from (0, kHudHeight) to
// the right and upwards, so only its lower-left (W, H − kHudHeight) / scale shows.
engine::Size coveringContent(float scale, engine::Size window) {
    const float viewHeight = window.height - PictureZoom::kHudHeight;
    return {2 * window.width - window.width / scale,
            viewHeight + window.height - viewHeight / scale};
}

}  // namespace

engine::Size PictureZoom::contentSizeFor(float scale, engine::Size window) {
    const float s = std::clamp(scale, kNormalScale, kZoomedScale);
    const engine::Size button(1.4f * window.width - 70, 1.4f * window.height - 85);
    if (s >= kZoomedScale)
        return button;
    // The zoom-in button's content falls short of the covering one by a margin, which grows
    // from nothing at the normal scale to the whole of it at the zoomed one.
    const engine::Size covering = coveringContent(s, window);
    const engine::Size coveringZoomed = coveringContent(kZoomedScale, window);
    const float share = (s - kNormalScale) / (kZoomedScale - kNormalScale);
    return {covering.width - share * (coveringZoomed.width - button.width),
            covering.height - share * (coveringZoomed.height - button.height)};
}

float PictureZoom::zoom(engine::ScrollView& view, const engine::ZoomGesture& gesture,
                        engine::Size window) {
    const float factor = std::isfinite(gesture.factor) && gesture.factor > 0 ? gesture.factor : 1;
    const float scale = std::clamp(view.scale() * factor, kNormalScale, kZoomedScale);
    const engine::Vec2 inContent = view.convertToNodeSpace(gesture.centre) - view.contentOffset();
    view.setAnchorPoint(engine::Vec2(0, 0));
    view.setScale(scale);
    view.setContentSize(contentSizeFor(scale, window));
    view.setContentOffset(view.convertToNodeSpace(gesture.centre + gesture.pan) - inContent);
    return scale;
}
