#pragma once

#include <SDL_blendmode.h>

#include <cstdint>
#include <functional>

#include "engine/platform/sdl/LinearStretch.h"
#include "engine/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The render device over an SDL_Renderer (GPU or software); owns the renderer.
// The software renderer's textures are made in its own pixel format, and the pictures it would
// copy stretched are stretched here, as SDL stretches them but in half the time.
class SdlRenderDevice final : public RenderDevice {
public:
    explicit SdlRenderDevice(SDL_Renderer* renderer);
    ~SdlRenderDevice() override;

    Size outputSize() const override;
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

    SDL_Renderer* renderer() const { return renderer_; }

private:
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
    bool drewStretched(SDL_Texture* texture, SDL_BlendMode blend, std::span<const Vertex> vertices,
                       std::span<const int> indices);
    // The band of rows drewStretched() stretches into before SDL copies it to the target, at
    // least `width` pixels wide; null when it cannot be made.
    SDL_Texture* band(int width);

    SDL_Renderer* renderer_;
    // The software renderer's own pixel format, in which its textures are made; 0 for a GPU.
    uint32_t ownFormat_;
    LinearStretch stretch_;  // kept for its buffers
    SDL_Texture* band_ = nullptr;
    int bandWidth_ = 0;
    int bandRows_ = 0;
};

}  // namespace engine
