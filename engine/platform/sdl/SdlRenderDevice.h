#pragma once

#include <SDL_blendmode.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "engine/platform/sdl/LinearStretch.h"
#include "engine/platform/sdl/StretchedPictures.h"
#include "engine/render/RenderDevice.h"

union SDL_Event;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlTexture;
struct ScaledRectCopy;

// The render device over an SDL_Renderer (GPU or software); owns the renderer.
// Software renderer only (tests, screenshots, headless runs; never players): its textures are
// made in its own pixel format, common PNG pictures are decoded row by row into them
// (PngDecoder), and the pictures it would copy stretched are stretched here (LinearStretch,
// ScaledRectCopy), as SDL stretches them but in half the time, and a still one is stretched once
// for the frames that draw it unchanged (StretchedPictures). Players' GPU renderers take the
// path the parity tests cover: SDL_image, SDL's textures, the GPU's filter.
// A GPU renderer keeps each texture's source (the encoded picture or the pixels): when SDL
// reports the device lost (SDL_RENDER_DEVICE_RESET, as Android does when its GL context goes),
// the next frame makes the renderer and every texture again from them.
class SdlRenderDevice final : public RenderDevice {
public:
    // The renderer `driver` names (software, opengl, opengles2; empty: SDL's choice, a GPU one
    // where there is one) for `window`; null with `error` set when it cannot be made.
    static SDL_Renderer* createRenderer(SDL_Window* window, const std::string& driver,
                                        std::string* error);

    // `presents` false: an offscreen device, whose frames are read back and never shown.
    explicit SdlRenderDevice(SDL_Renderer* renderer, bool presents = true);
    ~SdlRenderDevice() override;

    Size outputSize() const override;
    void beginFrame() override;
    std::unique_ptr<DeviceTexture> createTexture(const Image& image) override;
    std::unique_ptr<DeviceTexture> decodeTexture(std::span<const uint8_t> bytes,
                                                 std::string* error) override;
    std::unique_ptr<RenderTarget> createRenderTarget(int width, int height) override;
    void clear(Color4B color) override;
    void setTarget(RenderTarget* target) override;
    void setClip(const Rect* pixelRect) override;
    void drawTriangles(const DeviceTexture* texture, BlendMode blend,
                       std::span<const Vertex> vertices, std::span<const int> indices) override;
    void present() override;
    Image readPixels() override;
    DrawCounts lastFrameCounts() const override { return lastFrame_; }

    SDL_Renderer* renderer() const { return renderer_; }
    // The renderer's name as SDL gives it: software, opengl, opengles2...
    std::string rendererName() const;
    // Whether a present waits for the screen's refresh (vsync).
    bool presentsOnVsync() const;

private:
    friend class SdlTexture;

    // Sees SDL's reset events as they are pushed (on any thread) and notes them for the next
    // frame.
    static int watchResets(void* device, SDL_Event* event);
    // Makes the renderer again for its window, and every live texture from its source.
    void restoreLostDevice();
    // For a GPU renderer, a texture of `surface` with an alpha channel; null on failure.
    SDL_Texture* gpuTexture(SDL_Surface* surface);
    // Why the renderer cannot make a texture of this size ("the picture is 8192 x 2048
    // pixels, larger than the opengles2 renderer's limit of 4096 x 4096"); empty when it can
    // or sets no limit.
    std::string beyondTextureLimit(int width, int height) const;
    // The texture of a decoded picture; null with `error` set on failure. `opaque` tells
    // whether it has no alpha channel.
    SDL_Texture* decodedTexture(std::span<const uint8_t> bytes, bool* opaque, std::string* error);
    // The texture of RGBA pixels; null on failure.
    SDL_Texture* pixelTexture(const Image& image);
    // A render target texture; null on failure.
    SDL_Texture* targetTexture(int width, int height);
    // Wraps `texture` (null: fails) for the engine; a GPU renderer keeps `remake` to make it
    // again after a reset.
    std::unique_ptr<SdlTexture> wrap(SDL_Texture* texture, bool opaque,
                                     std::function<SDL_Texture*()> remake);

    // A texture of ownFormat_ holding `pixels` of `format`; null on failure.
    SDL_Texture* convertedTexture(const void* pixels, int pitch, uint32_t format, int width,
                                  int height);
    // A texture of ownFormat_ whose locked pixels `fill` writes (pixels, pitch); null when it
    // cannot be made or `fill` fails.
    SDL_Texture* filledTexture(int width, int height, const std::function<bool(void*, int)>& fill);
    // For the software renderer, a common PNG picture decoded into a texture of ownFormat_
    // row by row; null for any other picture or renderer, or on failure.
    std::unique_ptr<DeviceTexture> decodedPngTexture(std::span<const uint8_t> bytes);
    // For the software renderer, draws a quad that SDL would copy stretched (see
    // ScaledRectCopy) with `texture` in `blend`, the same pixels as SDL but stretched here, and
    // says so; false, having drawn nothing, for any other quad, picture or renderer.
    bool drewStretched(const SdlTexture& picture, SDL_BlendMode blend,
                       std::span<const Vertex> vertices, std::span<const int> indices);
    // Stretches the rows [firstRow, firstRow + rows) of the window of `copy` from `texture` into
    // the top rows of `out`, by stretch_ as set up for `copy`; false when either cannot be
    // locked.
    bool stretchInto(SDL_Texture* out, SDL_Texture* texture, const ScaledRectCopy& copy,
                     int firstRow, int rows);
    // Copies the top `count` rows of `rows`, the stretched rows from `firstRow` of the window
    // of `copy`, to where they land, tinted by `tint` and blended in `blend`, as SDL copies a
    // stretched picture; false when SDL fails.
    bool copyStretched(SDL_Texture* rows, SDL_BlendMode blend, const Vertex& tint,
                       const ScaledRectCopy& copy, int firstRow, int count);
    // Counts one draw call with `texture` (null: untextured) of pixel `format`.
    void countDraw(const SDL_Texture* texture, uint32_t format);
    // The band of rows drewStretched() stretches into before SDL copies it to the target, at
    // least `width` pixels wide; null when it cannot be made.
    SDL_Texture* band(int width);

    SDL_Renderer* renderer_;
    bool presents_;
    // The software renderer's own pixel format, in which its textures are made; 0 for a GPU.
    uint32_t ownFormat_;
    // A GPU renderer's textures alive now, made again after a reset.
    std::set<SdlTexture*> live_;
    std::atomic<bool> deviceLost_ = false;
    LinearStretch stretch_;  // kept for its buffers
    StretchedPictures stretched_;
    SDL_Texture* band_ = nullptr;
    int bandWidth_ = 0;
    int bandRows_ = 0;
    static constexpr uint32_t kNoProgram = ~0u;
    DrawCounts counting_;
    DrawCounts lastFrame_;
    const SDL_Texture* boundTexture_ = nullptr;
    uint32_t program_ = kNoProgram;
};

}  // namespace engine
