#pragma once

#include <cstdint>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;

namespace engine {

// The render device over an SDL_Renderer (GPU or software); owns the renderer.
// Textures are made in the renderer's own pixel format.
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
    SDL_Renderer* renderer_;
    // The pixel format of the textures made here: the renderer's own.
    uint32_t pixelFormat_;
};

}  // namespace engine
