#pragma once

#include <SDL.h>

namespace engine {

// For the software renderer: one picture's copy at the size it is drawn at, scaled as the
// renderer scales it (bilinear, the same pixels). Drawing a large picture scaled filters every
// pixel it covers, every frame; a picture drawn at one size frame after frame is scaled once and
// then only copied. The source must be a streaming texture of the software renderer (its lock
// gives its own pixels) whose pixels do not change after it is made.
class ScaledCopy final {
public:
    ScaledCopy() = default;
    ~ScaledCopy();
    ScaledCopy(const ScaledCopy&) = delete;
    ScaledCopy& operator=(const ScaledCopy&) = delete;

    // The copy of `area` of `source` at `width` x `height` pixels. It is made the second time in
    // a row that the same area and size are asked for (a picture whose size keeps changing costs
    // no copies), and kept until another area or size is asked for twice in a row. Null until
    // then, or when it cannot be made; the caller then draws the source scaled itself. `width`
    // and `height` are positive.
    SDL_Texture* of(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& area, int width,
                    int height);

private:
    struct Size {
        SDL_Rect area{};
        int width = 0;
        int height = 0;
        bool operator==(const Size& other) const;
    };
    // A streaming texture holding `area` of `source` scaled to `size`; null on failure.
    static SDL_Texture* scaled(SDL_Renderer* renderer, SDL_Texture* source, const Size& size);

    Size asked_;
    Size made_;
    SDL_Texture* copy_ = nullptr;
};

}  // namespace engine
