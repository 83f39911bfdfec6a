/*
 * Makes a drawable with an SDL renderer on it, in one of two shapes that the other methods tell
 * apart by window_: a plain surface for the "software" renderer, or a hidden SDL window for other
 * names. open() either hands out a complete object or undoes what it had made and returns null.
 * resize() changes the drawable beneath the living renderer.
 */
#include "engine/platform/headless/HeadlessWindow.h"

#include <SDL.h>

#include <string>
#include <utility>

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
    // SDL counts subsystem initialisations, so this one is paired with one SDL_QuitSubSystem():
    // below on failure, otherwise in the destructor.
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
        // With a window in hand, createRenderer() was given `error` itself; only a failed
        // SDL_CreateWindow() is reported here.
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
    // Explicit, because members are destroyed only after this body, and the device's renderer must
    // go before the surface or window it draws on.
    device_.reset();
    if (surface_)
        SDL_FreeSurface(surface_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool HeadlessWindow::resize(int width, int height, std::string* error) {
    if (window_) {
        SDL_SetWindowSize(window_, width, height);
        // A swap has the GL driver look at the drawable's size again; the frame it shows is
        // never read.
        SDL_RenderPresent(device_->renderer());
    } else {
        // The software renderer draws into the surface it was made for: that surface takes the
        // pixels of a new one, and the new one the old pixels, to be freed with it.
        SDL_Surface* larger =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!larger) {
            if (error)
                *error = SDL_GetError();
            return false;
        }
        // Size, pitch and pixels change hands while surface_ keeps the address the renderer holds.
        // Both surfaces have one format and were allocated alike, so either can free the other's
        // pixels.
        std::swap(surface_->w, larger->w);
        std::swap(surface_->h, larger->h);
        std::swap(surface_->pitch, larger->pitch);
        std::swap(surface_->pixels, larger->pixels);
        SDL_FreeSurface(larger);
        // The clip rectangle still had the old size and would cut drawing off after growing.
        SDL_SetClipRect(surface_, nullptr);
    }
    SDL_RenderSetViewport(device_->renderer(), nullptr);
    // The size the renderer reports decides, since a window system may not grant the request.
    const Size size = pixelSize();
    if (size.width != static_cast<float>(width) || size.height != static_cast<float>(height)) {
        if (error)
            *error = "the window is " + std::to_string(static_cast<int>(size.width)) + " x " +
                     std::to_string(static_cast<int>(size.height)) + " pixels after the resize";
        return false;
    }
    return true;
}

std::string HeadlessWindow::videoDriver() const {
    const char* driver = window_ ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver ? driver : "none (an offscreen picture)";
}

}  // namespace engine
