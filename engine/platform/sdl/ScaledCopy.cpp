/*
 * Keeps one scaled texture and decides on each request whether to reuse it, replace it or answer
 * null. `asked_` is the last request and `made_` the size last attempted; a default Size has width
 * 0, so neither matches a first request. The source is not part of the comparison, so one object
 * has to serve one picture.
 */
#include "engine/platform/sdl/ScaledCopy.h"

namespace engine {

// This must run while the renderer exists, since SDL_DestroyRenderer frees the renderer's textures
// itself.
ScaledCopy::~ScaledCopy() {
    if (copy_)
        SDL_DestroyTexture(copy_);
}

bool ScaledCopy::Size::operator==(const Size& other) const {
    return area.x == other.area.x && area.y == other.area.y && area.w == other.area.w &&
           area.h == other.area.h && width == other.width && height == other.height;
}

SDL_Texture* ScaledCopy::of(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& area,
                            int width, int height) {
    const Size size{area, width, height};
    // Compared before `asked_` is overwritten. With sizes A, A, B, A the second call makes A, the
    // third returns null but keeps the copy, and the fourth returns it.
    const bool again = size == asked_;
    asked_ = size;
    // Also a copy that could not be made is not tried again at once.
    if (size == made_)
        return copy_;
    if (!again)
        return nullptr;
    if (copy_)
        SDL_DestroyTexture(copy_);
    copy_ = scaled(renderer, source, size);
    made_ = size;
    return copy_;
}

SDL_Texture* ScaledCopy::scaled(SDL_Renderer* renderer, SDL_Texture* source, const Size& size) {
    uint32_t format = 0;
    int access = 0, sourceWidth = 0, sourceHeight = 0;
    // Only streaming textures can be locked, and the surfaces below are declared 32 bits deep.
    if (SDL_QueryTexture(source, &format, &access, &sourceWidth, &sourceHeight) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || SDL_BYTESPERPIXEL(format) != 4) {
        return nullptr;
    }
    SDL_Texture* copy =
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, size.width, size.height);
    if (!copy)
        return nullptr;
    void* from = nullptr;
    void* to = nullptr;
    int fromPitch = 0, toPitch = 0;
    bool made = false;
    if (SDL_LockTexture(source, nullptr, &from, &fromPitch) == 0) {
        if (SDL_LockTexture(copy, nullptr, &to, &toPitch) == 0) {
            SDL_Surface* in = SDL_CreateRGBSurfaceWithFormatFrom(from, sourceWidth, sourceHeight,
                                                                 32, fromPitch, format);
            SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(to, size.width, size.height, 32,
                                                                  toPitch, format);
            // The filter the renderer itself applies to a scaled copy of a picture.
            made = in && out && SDL_SoftStretchLinear(in, &size.area, out, nullptr) == 0;
            // The surfaces only borrow the locked pixels, so they go before the unlock;
            // SDL_FreeSurface accepts null.
            SDL_FreeSurface(in);
            SDL_FreeSurface(out);
            SDL_UnlockTexture(copy);
        }
        SDL_UnlockTexture(source);
    }
    if (!made) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    return copy;
}

}  // namespace engine
