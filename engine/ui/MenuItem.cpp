#include "engine/ui/MenuItem.h"

#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

namespace engine {

MenuItem* MenuItem::create() {
    return create(nullptr);
}

MenuItem* MenuItem::create(Callback callback) {
    return engine::create<MenuItem>(&MenuItem::initWithCallback, std::move(callback));
}

bool MenuItem::init() {
    return initWithCallback(nullptr);
}

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

void MenuItem::selected() {
    if (!selected_) {
        selectedScaleX_ = scaleX();
        selectedScaleY_ = scaleY();
    }
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

Rect MenuItem::rect() const {
    const bool rescaled = scaleX() != selectedScaleX_ || scaleY() != selectedScaleY_;
    if (!selected_ || !rescaled || scaleX() == 0 || scaleY() == 0) {
        return boundingBox();
    }
    // The content rectangle scaled back about the pivot, then placed as now.
    const Vec2 pivot = anchorPointInPoints();
    const Affine back = Affine::translation(pivot.x, pivot.y) *
                        Affine::scaling(selectedScaleX_ / scaleX(), selectedScaleY_ / scaleY()) *
                        Affine::translation(-pivot.x, -pivot.y);
    return (nodeToParentTransform() * back).apply(Rect(Vec2(), contentSize()));
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) {
        return;
    }
    // The callback may drop the last other reference to this item, or replace
    // the callback itself; keep both alive until it returns.
    RefPtr<MenuItem> keep(this);
    Callback callback = callback_;
    callback(this);
}

}  // namespace engine
