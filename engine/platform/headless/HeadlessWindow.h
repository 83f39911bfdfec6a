#pragma once

#include <memory>
#include <string>

#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/platform/Window.h"

struct SDL_Surface;

namespace engine {

// An offscreen picture drawn by SDL's software renderer: the same drawing
// code as a window, without a display.
class HeadlessWindow final : public Window {
public:
    static std::unique_ptr<HeadlessWindow> open(const std::string& title, int width, int height);
    ~HeadlessWindow() override;

    RenderDevice& device() override { return *device_; }
    Size pixelSize() const override { return device_->outputSize(); }
    const std::string& title() const override { return title_; }

private:
    HeadlessWindow(SDL_Surface* surface, std::unique_ptr<SdlRenderDevice> device,
                   std::string title);
    SDL_Surface* surface_;
    std::unique_ptr<SdlRenderDevice> device_;
    std::string title_;
};

}  // namespace engine
