#pragma once

// What a plain SDL program draws on in the benchmarks: SDL's software
// renderer on a 960 x 640 ARGB surface, the same kind of target the headless
// harness draws into, with textures made as the engine makes them: in the
// renderer's own 32-bit format with alpha, blended and filtered.

#include <SDL.h>

#include "engine/render/Image.h"

namespace bench {

class RawCanvas final {
public:
    explicit RawCanvas(int width = 960, int height = 640) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        findFormat();
    }
    // Draws with `window`'s renderer, which stays the caller's.
    explicit RawCanvas(SDL_Renderer* window) : renderer_(window), owned_(false) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        findFormat();
    }
    ~RawCanvas() {
        if (!owned_)
            return;
        SDL_DestroyRenderer(renderer_);  // destroys its textures too
        SDL_FreeSurface(surface_);
    }
    RawCanvas(const RawCanvas&) = delete;
    RawCanvas& operator=(const RawCanvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // The renderer's own 32-bit format with alpha, which it draws from fastest.
    uint32_t format() const { return format_; }

    // A texture of RGBA pixels in the renderer's own format.
    SDL_Texture* texture(const engine::Image& image) const {
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(image.pixels.data()), image.width, image.height, 32,
            image.width * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Texture* t = texture(pixels);
        SDL_FreeSurface(pixels);
        return t;
    }
    // A texture of a picture (as SDL_image gives it) in the renderer's own format, converted
    // straight into it; null on failure.
    SDL_Texture* texture(SDL_Surface* picture) const {
        SDL_Surface* source = picture;
        if (SDL_ISPIXELFORMAT_INDEXED(picture->format->format) || SDL_HasColorKey(picture))
            source = SDL_ConvertSurfaceFormat(picture, format_, 0);
        SDL_Texture* t = source ? SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING,
                                                    source->w, source->h)
                                : nullptr;
        void* pixels = nullptr;
        int pitch = 0;
        if (t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
            SDL_ConvertPixels(source->w, source->h, source->format->format, source->pixels,
                              source->pitch, format_, pixels, pitch);
            SDL_UnlockTexture(t);
        }
        if (source != picture)
            SDL_FreeSurface(source);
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
    void findFormat() {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0) {
            for (uint32_t i = 0; i < info.num_texture_formats && !found_; ++i) {
                const uint32_t f = info.texture_formats[i];
                if (!SDL_ISPIXELFORMAT_FOURCC(f) && SDL_ISPIXELFORMAT_ALPHA(f) &&
                    SDL_BYTESPERPIXEL(f) == 4) {
                    format_ = f;
                    found_ = true;
                }
            }
        }
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool owned_ = true;
    uint32_t format_ = SDL_PIXELFORMAT_ARGB8888;
    bool found_ = false;
};

}  // namespace bench
