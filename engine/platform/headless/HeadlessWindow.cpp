#include "engine/platform/headless/HeadlessWindow.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<HeadlessWindow> HeadlessWindow::open(const std::string& title, int width,
                                                     int height, const std::string& renderer,
                                                     std::string* error) {
    if (renderer == "software") {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* drawer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!drawer) {
            if (error)
                *error = SDL_GetError();
            SDL_FreeSurface(surface);
            return nullptr;
        }
        return std::unique_ptr<HeadlessWindow>(
            new HeadlessWindow(surface, nullptr, std::make_unique<SdlRenderDevice>(drawer), title));
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error)
            *error = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                         height, SDL_WINDOW_HIDDEN);
    SDL_Renderer* drawer =
        window ? SdlRenderDevice::createRenderer(window, renderer, error) : nullptr;
    if (!drawer) {
        if (!window && error)
            *error = SDL_GetError();
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Never presented: the frame stays in the back buffer, where screenshots read it.
    return std::unique_ptr<HeadlessWindow>(new HeadlessWindow(
        nullptr, window, std::make_unique<SdlRenderDevice>(drawer, false), title));
}

HeadlessWindow::HeadlessWindow(SDL_Surface* surface, SDL_Window* window,
                               std::unique_ptr<SdlRenderDevice> device, std::string title)
    : surface_(surface), window_(window), device_(std::move(device)), title_(std::move(title)) {}

HeadlessWindow::~HeadlessWindow() {
    device_.reset();
    if (surface_)
        SDL_FreeSurface(surface_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

std::string HeadlessWindow::videoDriver() const {
    const char* driver = window_ ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver ? driver : "none (an offscreen picture)";
}

}  // namespace engine
