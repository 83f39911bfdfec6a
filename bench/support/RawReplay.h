#pragma once

// The floor of a recorded draw list: a plain SDL program that draws on a
// RawCanvas, makes its textures from the same pictures in the same format as
// the engine (SDL_image for files, SDL_UpdateTexture for pixels), copies the
// opaque pictures the engine copies, and issues the recorded calls straight to
// SDL, with no engine in between.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/support/RawCanvas.h"
#include "bench/support/RecordingDevice.h"

static_assert(sizeof(engine::Vertex) == sizeof(SDL_Vertex), "the engine's vertices are SDL's");

namespace bench {

class RawReplay final {
public:
    explicit RawReplay(const Recording& recording)
        : recording_(recording), canvas_(), renderer_(canvas_.renderer()) {
        prepare();
    }
    // Draws with `window`'s renderer (which stays the caller's) instead.
    RawReplay(const Recording& recording, SDL_Renderer* window)
        : recording_(recording), canvas_(window), renderer_(canvas_.renderer()) {
        prepare();
    }
    RawReplay(const RawReplay&) = delete;
    RawReplay& operator=(const RawReplay&) = delete;

    size_t frameCount() const { return recording_.frames.size(); }

    // Issues the calls of recorded frame `index`.
    void play(size_t index) {
        const Recording::Frame& f = recording_.frames[index];
        for (size_t i = 0; i < f.commands.size(); ++i) {
            const Recording::Command& c = f.commands[i];
            switch (c.kind) {
                case Recording::Command::Kind::Clear:
                    SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
                    SDL_RenderClear(renderer_);
                    break;
                case Recording::Command::Kind::Target:
                    SDL_SetRenderTarget(renderer_, c.texture >= 0 ? textures_[c.texture] : nullptr);
                    break;
                case Recording::Command::Kind::Clip:
                    clip(c);
                    break;
                case Recording::Command::Kind::Draw:
                    draw(f, c, drawBlends_[index][i]);
                    break;
                case Recording::Command::Kind::Present:
                    SDL_RenderPresent(renderer_);
                    break;
            }
        }
    }

    // The texture of a source as the engine makes it: pictures decoded by SDL_image, every
    // texture in the renderer's own format; `opaque` set for a picture without alpha.
    SDL_Texture* make(const Recording::Source& source, bool* opaque) {
        SDL_Texture* texture = nullptr;
        *opaque = false;
        switch (source.kind) {
            case Recording::Source::Kind::Pixels:
                texture = SDL_CreateTexture(renderer_, canvas_.format(), SDL_TEXTUREACCESS_STATIC,
                                            source.width, source.height);
                if (texture && !source.bytes.empty()) {
                    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(
                        const_cast<uint8_t*>(source.bytes.data()), source.width, source.height, 32,
                        source.width * 4, SDL_PIXELFORMAT_RGBA32);
                    SDL_Surface* own = SDL_ConvertSurfaceFormat(pixels, canvas_.format(), 0);
                    SDL_UpdateTexture(texture, nullptr, own->pixels, own->pitch);
                    SDL_FreeSurface(own);
                    SDL_FreeSurface(pixels);
                }
                break;
            case Recording::Source::Kind::Encoded: {
                SDL_RWops* stream =
                    SDL_RWFromConstMem(source.bytes.data(), static_cast<int>(source.bytes.size()));
                SDL_Surface* picture = IMG_Load_RW(stream, 1);
                if (picture) {
                    *opaque = picture->format->Amask == 0 &&
                              !SDL_ISPIXELFORMAT_INDEXED(picture->format->format) &&
                              !SDL_HasColorKey(picture);
                    texture = canvas_.texture(picture);
                    SDL_FreeSurface(picture);
                }
                break;
            }
            case Recording::Source::Kind::Target:
                texture = SDL_CreateTexture(renderer_, canvas_.format(), SDL_TEXTUREACCESS_TARGET,
                                            source.width, source.height);
                break;
        }
        RawCanvas::prepare(texture);
        return texture;
    }

private:
    // Makes the textures the recording draws and chooses each draw's blend.
    void prepare() {
        textures_.assign(recording_.sources.size(), nullptr);
        blends_.assign(recording_.sources.size(), SDL_BLENDMODE_BLEND);
        std::vector<bool> needed(recording_.sources.size(), false);
        for (const Recording::Frame& f : recording_.frames) {
            for (const Recording::Command& c : f.commands) {
                if (c.texture >= 0)
                    needed[c.texture] = true;
            }
        }
        std::vector<bool> opaque(recording_.sources.size(), false);
        for (size_t i = 0; i < needed.size(); ++i) {
            if (needed[i]) {
                bool isOpaque = false;
                textures_[i] = make(recording_.sources[i], &isOpaque);
                opaque[i] = isOpaque;
            }
        }
        // The blend of each draw, chosen once as a program that knows its pictures would: an
        // opaque picture drawn at full opacity is copied, as the engine copies it.
        for (const Recording::Frame& f : recording_.frames) {
            std::vector<SDL_BlendMode>& modes = drawBlends_.emplace_back();
            for (const Recording::Command& c : f.commands) {
                SDL_BlendMode mode = toSdl(c.blend);
                const auto* first = &f.vertices[c.firstVertex];
                if (c.kind == Recording::Command::Kind::Draw && c.texture >= 0 &&
                    opaque[c.texture] && c.blend == engine::BlendMode::Normal &&
                    std::all_of(first, first + c.vertexCount,
                                [](const engine::Vertex& v) { return v.a == 255; })) {
                    mode = SDL_BLENDMODE_NONE;
                }
                modes.push_back(mode);
            }
        }
    }

    static SDL_BlendMode toSdl(engine::BlendMode blend) {
        switch (blend) {
            case engine::BlendMode::Additive:
                return SDL_BLENDMODE_ADD;
            case engine::BlendMode::None:
                return SDL_BLENDMODE_NONE;
            case engine::BlendMode::Normal:
                break;
        }
        return SDL_BLENDMODE_BLEND;
    }

    void clip(const Recording::Command& c) {
        if (!c.hasClip) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            return;
        }
        const int x0 = static_cast<int>(std::floor(c.clip.minX()));
        const int y0 = static_cast<int>(std::floor(c.clip.minY()));
        const int x1 = static_cast<int>(std::ceil(c.clip.maxX()));
        const int y1 = static_cast<int>(std::ceil(c.clip.maxY()));
        const SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        SDL_RenderSetClipRect(renderer_, &rect);
    }

    void draw(const Recording::Frame& f, const Recording::Command& c, SDL_BlendMode blend) {
        SDL_Texture* texture = c.texture >= 0 ? textures_[c.texture] : nullptr;
        if (texture && blends_[c.texture] != blend) {
            SDL_SetTextureBlendMode(texture, blend);
            blends_[c.texture] = blend;
        } else if (!texture) {
            SDL_SetRenderDrawBlendMode(renderer_, blend);
        }
        SDL_RenderGeometry(renderer_, texture,
                           reinterpret_cast<const SDL_Vertex*>(&f.vertices[c.firstVertex]),
                           static_cast<int>(c.vertexCount), &f.indices[c.firstIndex],
                           static_cast<int>(c.indexCount));
    }

    const Recording& recording_;
    RawCanvas canvas_;
    SDL_Renderer* renderer_;
    std::vector<SDL_Texture*> textures_;
    std::vector<SDL_BlendMode> blends_;
    std::vector<std::vector<SDL_BlendMode>> drawBlends_;  // by frame, by command
};

}  // namespace bench
