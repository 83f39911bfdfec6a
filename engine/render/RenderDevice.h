#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/DrawCounts.h"
#include "engine/render/Image.h"

namespace engine {

enum class BlendMode { Normal, Additive, None };

// One corner of a drawn triangle, in target pixels (origin top-left, y down).
// The layout matches what the SDL backend hands to the GPU or the software
// rasteriser, so batches are passed on without copying.
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

// A picture uploaded to the device.
class DeviceTexture {
public:
    virtual ~DeviceTexture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

// An offscreen picture the device can draw into and then draw from.
class RenderTarget : public DeviceTexture {};

// What the engine needs of a GPU or a software rasteriser. Implemented only
// under engine/platform/.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Size of the drawable area in pixels.
    virtual Size outputSize() const = 0;

    virtual std::unique_ptr<DeviceTexture> createTexture(const Image& image) = 0;
    // Decodes a PNG or JPEG picture of at most PictureHeader::kMaxSide pixels a side; null
    // with `error` set on failure (another format, a larger picture or one larger than the
    // device's textures may be, damaged data).
    virtual std::unique_ptr<DeviceTexture> decodeTexture(std::span<const uint8_t> bytes,
                                                         std::string* error) = 0;
    virtual std::unique_ptr<RenderTarget> createRenderTarget(int width, int height) = 0;

    // Called once at the start of every frame, before anything is drawn: a device whose
    // textures were lost (a GPU reset) makes them again from their sources here.
    virtual void beginFrame() {}
    // Starts a frame on the screen (or the current target) cleared to `color`.
    virtual void clear(Color4B color) = 0;
    // Redirects drawing into `target`, or back to the screen when null.
    virtual void setTarget(RenderTarget* target) = 0;
    // Restricts drawing to a pixel rectangle (origin top-left); null lifts it.
    virtual void setClip(const Rect* pixelRect) = 0;
    // Draws indexed triangles; `texture` null means plain coloured triangles.
    virtual void drawTriangles(const DeviceTexture* texture, BlendMode blend,
                               std::span<const Vertex> vertices, std::span<const int> indices) = 0;
    // Shows the frame (a no-op offscreen).
    virtual void present() = 0;
    // Reads back what the current target holds.
    virtual Image readPixels() = 0;
    // What the last presented frame asked of the device; zeros for a device that does not
    // count.
    virtual DrawCounts lastFrameCounts() const { return {}; }
};

}  // namespace engine
