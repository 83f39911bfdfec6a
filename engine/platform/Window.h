#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {

class RenderDevice;

// A place to draw: a desktop window or an offscreen picture.
class Window {
public:
    virtual ~Window() = default;
    virtual RenderDevice& device() = 0;
    // Drawable size in pixels.
    virtual Size pixelSize() const = 0;
    virtual const std::string& title() const = 0;
};

}  // namespace engine
