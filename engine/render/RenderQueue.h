#pragma once

#include <cstring>
#include <vector>

#include "engine/base/Affine.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// Collects the quads of one frame in draw order and hands them to the device
// in batches of consecutive quads that share a texture and blend mode. A
// queue kept for many frames reuses its buffers.
class RenderQueue final {
public:
    explicit RenderQueue(RenderDevice& device) : device_(device) {}

    RenderDevice& device() { return device_; }

    // Appends a quad; corners in order bottom-left, bottom-right, top-left, top-right.
    void addQuad(const DeviceTexture* texture, BlendMode blend, const Vertex corners[4]) {
        if (texture != texture_ || blend != blend_ || used_ + 4 > capacity_) {
            addQuadAfterFlushOrGrowth(texture, blend, corners);
            return;
        }
        std::memcpy(vertices_.data() + used_, corners, 4 * sizeof(Vertex));
        used_ += 4;
        ++quads_;
    }
    // Appends a quad whose four corners (in that order) the caller fills in
    // through the pointer, which holds until the next call on the queue.
    Vertex* appendQuad(const DeviceTexture* texture, BlendMode blend) {
        if (texture != texture_ || blend != blend_)
            startBatch(texture, blend);
        // The buffer only grows, so most quads cost no more than a pointer bump.
        if (used_ + 4 > capacity_)
            grow();
        Vertex* quad = vertices_.data() + used_;
        used_ += 4;
        ++quads_;
        return quad;
    }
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
    // Sends the batch gathered so far and gathers the next one with `texture` and `blend`.
    void startBatch(const DeviceTexture* texture, BlendMode blend);
    void grow();
    [[gnu::noinline]] void addQuadAfterFlushOrGrowth(const DeviceTexture* texture, BlendMode blend,
                                                     const Vertex corners[4]);

    RenderDevice& device_;
    const DeviceTexture* texture_ = nullptr;
    BlendMode blend_ = BlendMode::Normal;
    // The first used_ belong to the batch being gathered; capacity_ is vertices_.size(),
    // kept so that a quad costs no division.
    std::vector<Vertex> vertices_;
    size_t used_ = 0;
    size_t capacity_ = 0;
    std::vector<int> indices_;  // the quad pattern, long enough for the largest batch yet
    std::vector<Rect> clips_;
    int drawCalls_ = 0;
    int quads_ = 0;
};

}  // namespace engine
