#pragma once

#include <memory>
#include <string>

#include "engine/base/Affine.h"
#include "engine/base/Geometry.h"

namespace engine {

class RenderDevice;
class RenderTargetPool;
class Window;

enum class ResolutionPolicy {
    ShowAll,   // the whole design area, uniformly scaled, bars where aspects differ
    ExactFit,  // the whole design area stretched to the window
};

// The view onto the window: the design resolution every screen lays out in,
// and the mapping between design units and window pixels.
class View final {
public:
    // Opens a window through the current platform; null when there is none.
    static std::unique_ptr<View> create(const std::string& title);
    explicit View(std::unique_ptr<Window> window);
    ~View();

    const std::string& title() const;
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size designResolutionSize() const { return design_; }
    ResolutionPolicy resolutionPolicy() const { return policy_; }
    // Window size in pixels.
    Size frameSize() const;
    // The part of the design area that is on screen, in design units.
    Size visibleSize() const { return design_; }
    Vec2 visibleOrigin() const { return {}; }

    // Window pixels per design unit (the smaller of the two axes' under ExactFit): the scale
    // text and pictures are made at to look as sharp as the screen allows.
    float pixelScale() const;
    // From design units (y up) to window pixels (y down).
    Affine designToPixels() const;
    Vec2 pixelsToDesign(Vec2 pixel) const;
    Rect designToPixels(const Rect& designRect) const;

    Window& window() { return *window_; }
    RenderDevice& device();
    // The render targets kept for transitions on this view's device; it goes with the view.
    const std::shared_ptr<RenderTargetPool>& renderTargets() { return renderTargets_; }

private:
    std::unique_ptr<Window> window_;
    std::shared_ptr<RenderTargetPool> renderTargets_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
};

}  // namespace engine
