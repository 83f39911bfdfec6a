#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/platform/Window.h"

struct SDL_Window;

namespace engine {

// A resizable desktop window with a renderer (GPU if there is one, else software).
class SdlWindow final : public Window {
public:
    // With the SDL renderer `renderer` names (empty: SDL's choice); null (with `error` set)
    // when no window or no such renderer can be opened.
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height,
                                           bool fullscreen, const std::string& renderer,
                                           std::string* error);
    ~SdlWindow() override;

    RenderDevice& device() override { return *device_; }
    Size pixelSize() const override { return device_->outputSize(); }
    const std::string& title() const override { return title_; }

    SDL_Window* handle() const { return window_; }
    SdlRenderDevice& sdlDevice() { return *device_; }
    // Window points to drawable pixels (they differ on high-density displays).
    Vec2 pointsToPixels(Vec2 points) const;
    void toggleFullscreen();
    // Shows the picture in `png` (PNG bytes) as the window's icon; logs a line when it cannot.
    void setIcon(std::span<const uint8_t> png);

private:
    SdlWindow(SDL_Window* window, std::unique_ptr<SdlRenderDevice> device, std::string title);
    SDL_Window* window_;
    std::unique_ptr<SdlRenderDevice> device_;
    std::string title_;
};

}  // namespace engine
