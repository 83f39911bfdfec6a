#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/Affine.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// Collects the quads of one frame in draw order and hands them to the device
// in batches of consecutive quads that share a texture and blend mode. A
// queue kept for many frames reuses its buffers: the quads of a frame are laid
// out from the start of one buffer, each in the place where the quad drawn as
// the same one last frame still is, so a kept quad that has not changed and
// comes in its place again is not copied.
class RenderQueue final {
public:
    // A quad kept by its node from one frame to the next. Its stamp names these
    // exact corners: whoever changes them takes a new stamp (rewrite()).
    class KeptQuad {
    public:
        KeptQuad() : stamp_(newStamp()) {}
        KeptQuad(const KeptQuad&) = delete;
        KeptQuad& operator=(const KeptQuad&) = delete;

        const Vertex* corners() const { return corners_; }
        // The corners to write over (bottom-left, bottom-right, top-left, top-right).
        Vertex* rewrite() {
            stamp_ = newStamp();
            return corners_;
        }
        const DeviceTexture* texture = nullptr;
        BlendMode blend = BlendMode::Normal;

    private:
        friend class RenderQueue;
        uint64_t stamp_;
        Vertex corners_[4] = {};
    };

    explicit RenderQueue(RenderDevice& device) : device_(device) {}

    RenderDevice& device() { return device_; }

    // Starts a frame: resets the counts, and the quads queued from here on take
    // the places of the last frame's in order.
    void beginFrame() {
        flush();
        next_ = batchStart_ = 0;
        drawCalls_ = quads_ = 0;
        framed_ = true;
    }

    // Appends a quad; corners in order bottom-left, bottom-right, top-left, top-right.
    void addQuad(const DeviceTexture* texture, BlendMode blend, const Vertex corners[4]) {
        std::memcpy(appendQuad(texture, blend), corners, 4 * sizeof(Vertex));
    }
    // Appends a quad whose four corners (in that order) the caller fills in
    // through the pointer, which holds until the next call on the queue.
    Vertex* appendQuad(const DeviceTexture* texture, BlendMode blend) {
        if (texture != texture_ || blend != blend_ || next_ == capacity_)
            makeRoom(texture, blend);
        stamps_[next_] = kNoStamp;
        return vertices_.data() + 4 * next_++;
    }
    // Appends a kept quad; the common case, the same quad in the same place as
    // last frame, costs a comparison.
    void addQuad(const KeptQuad& quad) {
        if (stamps_[next_] == quad.stamp_ && quad.texture == texture_ && quad.blend == blend_) {
            ++next_;
            return;
        }
        addMovedQuad(quad);
    }
    // Appends a kept quad whose corners were just rewritten, so in no place yet.
    void addRewrittenQuad(const KeptQuad& quad) {
        if (quad.texture != texture_ || quad.blend != blend_ || next_ == capacity_)
            makeRoom(quad.texture, quad.blend);
        std::memcpy(vertices_.data() + 4 * next_, quad.corners_, sizeof quad.corners_);
        stamps_[next_++] = quad.stamp_;
    }
    // Sends what is queued to the device.
    void flush();

    // Clip rectangles in pixels, nested by intersection.
    void pushClip(const Rect& pixelRect);
    void popClip();

    // Number of device draw calls and of quads since the last beginFrame().
    int drawCalls() const { return drawCalls_; }
    int quads() const { return quads_ + static_cast<int>(next_ - batchStart_); }

private:
    static constexpr uint64_t kNoStamp = 0;
    static uint64_t newStamp() { return ++lastStamp_; }
    static inline uint64_t lastStamp_ = kNoStamp;

    void applyClip();
    // Starts a batch with `texture` and `blend` if they differ from the current
    // one's, and makes room for one more quad.
    void makeRoom(const DeviceTexture* texture, BlendMode blend);
    [[gnu::noinline]] void addMovedQuad(const KeptQuad& quad);

    RenderDevice& device_;
    const DeviceTexture* texture_ = nullptr;
    BlendMode blend_ = BlendMode::Normal;
    // Four vertices and a stamp per quad place: the stamp of the kept quad
    // copied there, or kNoStamp. The places before batchStart_ were sent, the
    // ones from there to next_ are the batch being gathered; capacity_ is the
    // number of places, kept so that a quad costs no division. One stamp more
    // than there are places, never set, makes a kept quad's stamp test its
    // test for room too.
    std::vector<Vertex> vertices_;
    std::vector<uint64_t> stamps_ = std::vector<uint64_t>(1, kNoStamp);
    size_t next_ = 0;
    size_t batchStart_ = 0;
    size_t capacity_ = 0;
    std::vector<int> indices_;  // the quad pattern, long enough for the largest batch yet
    std::vector<Rect> clips_;
    int drawCalls_ = 0;
    int quads_ = 0;  // in the batches sent
    // A queue nobody begins frames on starts over after each flush, so that
    // its buffer does not grow without end.
    bool framed_ = false;
};

}  // namespace engine
