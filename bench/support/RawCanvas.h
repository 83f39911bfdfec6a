#pragma once

// What a plain SDL program draws on in the benchmarks: SDL's software
// renderer on a 960 x 640 ARGB surface, the same kind of target the headless
// harness draws into, with textures made the way such a program makes them.

#include <SDL.h>

#include "engine/render/Image.h"

namespace bench {

class RawCanvas final {
public:
    explicit RawCanvas(int width = 960, int height = 640) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ~RawCanvas() {
        SDL_DestroyRenderer(renderer_);  // destroys its textures too
        SDL_FreeSurface(surface_);
    }
    RawCanvas(const RawCanvas&) = delete;
    RawCanvas& operator=(const RawCanvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }

    // A blended, filtered texture of RGBA pixels, as SDL_CreateTextureFromSurface makes it
    // from a surface such as SDL_image gives for a PNG.
    SDL_Texture* texture(const engine::Image& image) const {
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(image.pixels.data()), image.width, image.height, 32,
            image.width * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, pixels);
        SDL_FreeSurface(pixels);
        prepare(t);
        return t;
    }
    // Blending and filtering as the engine sets them on its textures.
    static void prepare(SDL_Texture* t) {
        if (!t)
            return;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace bench
