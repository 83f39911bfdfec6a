/*
 * Opens an SDL window together with the renderer that draws into it. open() makes the window
 * first, since the renderer is made for it, and builds the object only once both exist. From then
 * on the object owns both, and the other methods work on that pair until the destructor ends it.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           bool fullscreen, const std::string& renderer,
                                           std::string* error) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* drawer = SdlRenderDevice::createRenderer(window, renderer, error);
    if (!drawer) {
        // No SdlWindow owns the window yet, so it must be destroyed here or it would leak.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::unique_ptr<SdlWindow>(
        new SdlWindow(window, std::make_unique<SdlRenderDevice>(drawer), title));
}

SdlWindow::SdlWindow(SDL_Window* window, std::unique_ptr<SdlRenderDevice> device, std::string title)
    : window_(window), device_(std::move(device)), title_(std::move(title)) {}

SdlWindow::~SdlWindow() {
    // Members outlive the destructor's body, so without this reset the renderer would go after its
    // window.
    device_.reset();
    SDL_DestroyWindow(window_);
}

Vec2 SdlWindow::pointsToPixels(Vec2 points) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Size pixels = device_->outputSize();
    if (w <= 0 || h <= 0)
        return points;
    // With a window 800 points wide and an output of 1600 pixels, x = 100 becomes 200.
    return {points.x * pixels.width / static_cast<float>(w),
            points.y * pixels.height / static_cast<float>(h)};
}

void SdlWindow::toggleFullscreen() {
    const bool isFullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, isFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::setIcon(std::span<const uint8_t> png) {
    // The final 1 makes SDL_image close the stream, even when loading fails.
    SDL_Surface* icon =
        IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    if (!icon) {
        Log::writef("Cannot show the window's icon: %s", IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

}  // namespace engine
