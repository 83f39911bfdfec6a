/*
 * Remembers which stretches were asked for and in which frame, and turns a repeated request into a
 * texture for the caller to fill. The first lookUp() of a key only records it; one in a later
 * frame makes the texture and reports it empty, so the caller fills it or calls drop(). endFrame()
 * belongs after the frame's lookups, because it discards by the current frame number and then
 * advances it.
 */
#include "engine/platform/sdl/StretchedPictures.h"

#include <SDL_render.h>

#include <algorithm>

namespace engine {
namespace {

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

bool StretchedPictures::Key::operator==(const Key& other) const {
    return picture == other.picture && sameRect(source, other.source) && width == other.width &&
           height == other.height && sameRect(window, other.window);
}

StretchedPictures::StretchedPictures(SDL_Renderer* renderer, uint32_t format)
    : renderer_(renderer), format_(format) {}

StretchedPictures::~StretchedPictures() {
    clear();
}

StretchedPictures::Found StretchedPictures::lookUp(const Key& key) {
    auto entry = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& e) { return e.key == key; });
    if (entry == entries_.end()) {
        entries_.push_back(Entry{key, nullptr, frame_});
        return {};
    }
    // The same stretch twice in one frame is drawn as usual the second time until it is kept.
    const bool askedBefore = entry->frame < frame_;
    // Renewed even when no texture comes back: otherwise endFrame() would discard the entry and
    // the key would never count as asked before.
    entry->frame = frame_;
    if (entry->texture)
        return Found{entry->texture, false};
    if (!askedBefore)
        return {};
    // If creation fails the entry stays with a null texture, so the next frame that asks tries
    // again.
    entry->texture = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING,
                                       key.window.w, key.window.h);
    return Found{entry->texture, entry->texture != nullptr};
}

void StretchedPictures::drop(const Key& key) {
    std::erase_if(entries_, [&](const Entry& e) {
        if (!(e.key == key))
            return false;
        if (e.texture)
            SDL_DestroyTexture(e.texture);
        return true;
    });
}

void StretchedPictures::endFrame() {
    std::erase_if(entries_, [this](const Entry& e) {
        if (e.frame == frame_)
            return false;
        if (e.texture)
            SDL_DestroyTexture(e.texture);
        return true;
    });
    ++frame_;
}

void StretchedPictures::clear() {
    for (const Entry& e : entries_) {
        if (e.texture)
            SDL_DestroyTexture(e.texture);
    }
    entries_.clear();
}

}  // namespace engine
