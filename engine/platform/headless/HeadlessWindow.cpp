#include "engine/platform/headless/HeadlessWindow.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<HeadlessWindow> HeadlessWindow::open(const std::string& title, int width,
                                                     int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<HeadlessWindow>(
        new HeadlessWindow(surface, std::make_unique<SdlRenderDevice>(renderer), title));
}

HeadlessWindow::HeadlessWindow(SDL_Surface* surface, std::unique_ptr<SdlRenderDevice> device,
                               std::string title)
    : surface_(surface), device_(std::move(device)), title_(std::move(title)) {}

HeadlessWindow::~HeadlessWindow() {
    device_.reset();
    SDL_FreeSurface(surface_);
}

}  // namespace engine
