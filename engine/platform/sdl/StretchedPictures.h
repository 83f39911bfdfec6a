#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Software renderer only (tests, screenshots, headless runs), for SdlRenderDevice: the
// pictures it stretched (LinearStretch) and drew unchanged in two frames running, kept so that
// a still picture (a background, a menu) is copied in the frames after rather than stretched
// again. A stretch is kept from the second frame running that asks for it and let go after a
// frame that does not: a picture that moves every frame is never kept, and what is kept is at
// most what one frame draws stretched.
class StretchedPictures final {
public:
    // One stretch: the picture (by its serial, never reused), its part, the size that part is
    // stretched to and the window of the stretched part that is drawn. A picture's pixels
    // never change once it is made.
    struct Key {
        uint64_t picture = 0;
        SDL_Rect source{};
        int width = 0;
        int height = 0;
        SDL_Rect window{};
        bool operator==(const Key& other) const;
    };
    // What lookUp() found: the kept stretch (null: none, stretch it as usual), and whether it
    // was made just now and still has to be filled with the stretch.
    struct Found {
        SDL_Texture* texture = nullptr;
        bool empty = false;
    };

    // Kept textures are streaming ones of `format` on `renderer`.
    StretchedPictures(SDL_Renderer* renderer, uint32_t format);
    ~StretchedPictures();
    StretchedPictures(const StretchedPictures&) = delete;
    StretchedPictures& operator=(const StretchedPictures&) = delete;

    // The kept stretch of `key`, made (window-sized and empty) when the frame before asked for
    // it too; notes that this frame asks for it.
    Found lookUp(const Key& key);
    // Lets go of the stretch of `key` (one that could not be filled).
    void drop(const Key& key);
    // Ends a frame: lets go of every stretch it did not ask for.
    void endFrame();
    // Lets go of everything kept (before the renderer goes).
    void clear();

private:
    struct Entry {
        Key key;
        SDL_Texture* texture = nullptr;  // null: asked for, not kept yet
        uint64_t frame = 0;              // the last frame that asked for it
    };

    SDL_Renderer* renderer_;
    uint32_t format_;
    uint64_t frame_ = 1;
    std::vector<Entry> entries_;
};

}  // namespace engine
