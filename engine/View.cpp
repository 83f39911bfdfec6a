/*
 * Maps design units onto window pixels through one transform, designToPixels(), which both the
 * point and the rectangle conversions use, so they agree. The frame size is read from the window
 * on each call, so a resize takes effect without being stored here.
 */
#include "engine/View.h"

#include <algorithm>

#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTargetPool.h"

namespace engine {

std::unique_ptr<View> View::create(const std::string& title) {
    Platform* platform = Platform::current();
    if (!platform)
        return nullptr;
    auto window = platform->createWindow(title);
    if (!window)
        return nullptr;
    return std::make_unique<View>(std::move(window));
}

View::View(std::unique_ptr<Window> window)
    : window_(std::move(window)),
      renderTargets_(std::make_shared<RenderTargetPool>(window_->device())) {
    // Design units equal pixels until setDesignResolutionSize() gets a positive size.
    design_ = window_->pixelSize();
}

View::~View() = default;

const std::string& View::title() const {
    return window_->title();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A size that is not positive on both axes keeps the old one, but the policy still changes.
    if (width > 0 && height > 0) {
        design_ = Size(width, height);
    }
    policy_ = policy;
}

Size View::frameSize() const {
    return window_->pixelSize();
}

RenderDevice& View::device() {
    return window_->device();
}

Affine View::designToPixels() const {
    const Size frame = frameSize();
    float sx = frame.width / design_.width;
    float sy = frame.height / design_.height;
    if (policy_ == ResolutionPolicy::ShowAll) {
        sx = sy = std::min(sx, sy);
    }
    // Centres the scaled area: a 100 x 100 design in a 300 x 200 frame under ShowAll scales by 2,
    // with offsetX 50 and offsetY 0, so design (0, 0) lands on pixel (50, 200).
    const float offsetX = (frame.width - design_.width * sx) / 2;
    const float offsetY = (frame.height - design_.height * sy) / 2;
    // y up in design units, y down in pixels.
    return Affine{sx, 0, 0, -sy, offsetX, offsetY + design_.height * sy};
}

float View::pixelScale() const {
    const Size frame = frameSize();
    if (design_.width <= 0 || design_.height <= 0)
        return 1;
    const float scale = std::min(frame.width / design_.width, frame.height / design_.height);
    return scale > 0 ? scale : 1;
}

Vec2 View::pixelsToDesign(Vec2 pixel) const {
    // A frame with a zero side makes the transform singular, and the pixel then comes back
    // unchanged.
    return designToPixels().inverse().apply(pixel);
}

Rect View::designToPixels(const Rect& designRect) const {
    return designToPixels().apply(designRect);
}

}  // namespace engine
