#pragma once

#include <vector>

#include "engine/base/Affine.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// Collects the quads of one frame in draw order and hands them to the device
// in batches of consecutive quads that share a texture and blend mode.
class RenderQueue final {
public:
    explicit RenderQueue(RenderDevice& device) : device_(device) {}

    RenderDevice& device() { return device_; }

    // Appends a quad; corners in order bottom-left, bottom-right, top-left, top-right.
    void addQuad(const DeviceTexture* texture, BlendMode blend, const Vertex corners[4]);
    // Sends what is queued to the device.
    void flush();

    // Clip rectangles in pixels, nested by intersection.
    void pushClip(const Rect& pixelRect);
    void popClip();

    // Number of device draw calls since the last resetStats().
    int drawCalls() const { return drawCalls_; }
    int quads() const { return quads_; }
    void resetStats() { drawCalls_ = quads_ = 0; }

private:
    void applyClip();

    RenderDevice& device_;
    const DeviceTexture* texture_ = nullptr;
    BlendMode blend_ = BlendMode::Normal;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Rect> clips_;
    int drawCalls_ = 0;
    int quads_ = 0;
};

}  // namespace engine
