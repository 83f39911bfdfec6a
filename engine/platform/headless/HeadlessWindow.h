#pragma once

#include <memory>
#include <string>

#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/platform/Window.h"

struct SDL_Surface;
struct SDL_Window;

namespace engine {

// Somewhere to draw that nobody sees: an offscreen picture drawn by SDL's software renderer,
// without a display, or a hidden window drawn by a GPU renderer (opengl, opengles2) on the
// display SDL finds. Either way the same drawing code as a window, and frames are read back.
class HeadlessWindow final : public Window {
public:
    // Null, with `error` set, when the renderer cannot be made (no display for a GPU one).
    static std::unique_ptr<HeadlessWindow> open(const std::string& title, int width, int height,
                                                const std::string& renderer = "software",
                                                std::string* error = nullptr);
    ~HeadlessWindow() override;

    RenderDevice& device() override { return *device_; }
    Size pixelSize() const override { return device_->outputSize(); }
    const std::string& title() const override { return title_; }

    SdlRenderDevice& sdlDevice() { return *device_; }
    // Makes the drawable `width` x `height` pixels, keeping the renderer and its textures, as
    // a desktop window resized; false, with `error` set, when it cannot.
    bool resize(int width, int height, std::string* error);
    // SDL's video driver, or what stands in for one.
    std::string videoDriver() const;

private:
    HeadlessWindow(SDL_Surface* surface, SDL_Window* window,
                   std::unique_ptr<SdlRenderDevice> device, std::string title);
    SDL_Surface* surface_;  // for the software renderer
    SDL_Window* window_;    // for a GPU renderer
    std::unique_ptr<SdlRenderDevice> device_;
    std::string title_;
};

}  // namespace engine
