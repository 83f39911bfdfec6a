#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/base/Affine.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// Collects the quads of one frame in draw order and hands them to the device
// in batches of consecutive quads that share a texture, blend mode and clip.
// Until a flush, a batch is drawn together with an earlier one of the same
// texture, blend mode and clip when it covers nothing that was queued between
// the two (their boxes are a pixel apart or more), so the picture is the same
// to the pixel; a batch that lies inside its clip counts as unclipped. A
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
        // The texture drawn, read through the slot of its holder (a Texture, whose picture may
        // be swapped for another art set's) whenever the quad is queued.
        const DeviceTexture* texture() const { return textureSlot ? *textureSlot : nullptr; }
        const DeviceTexture* const* textureSlot = nullptr;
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
        if (stamps_[next_] == quad.stamp_ && quad.texture() == texture_ && quad.blend == blend_) {
            ++next_;
            return;
        }
        addMovedQuad(quad);
    }
    // Appends a kept quad whose corners were just rewritten, so in no place yet.
    void addRewrittenQuad(const KeptQuad& quad) {
        if (quad.texture() != texture_ || quad.blend != blend_ || next_ == capacity_)
            makeRoom(quad.texture(), quad.blend);
        std::memcpy(vertices_.data() + 4 * next_, quad.corners_, sizeof quad.corners_);
        stamps_[next_++] = quad.stamp_;
    }
    // Sends what is queued to the device, then sets the device's clip to the
    // queue's current one. Call it before drawing to the device or changing
    // its target by other means.
    void flush();

    // Clip rectangles in pixels, nested by intersection; they apply to the
    // quads queued from here on.
    void pushClip(const Rect& pixelRect);
    void popClip();

    // Number of device draw calls and of quads since the last beginFrame().
    int drawCalls() const { return drawCalls_; }
    int quads() const { return quads_ + static_cast<int>(next_ - batchStart_); }

private:
    static constexpr uint64_t kNoStamp = 0;
    static uint64_t newStamp() { return ++lastStamp_; }
    static inline uint64_t lastStamp_ = kNoStamp;

    // A box in pixels.
    struct Box {
        float x0, y0, x1, y1;
        // True unless a pixel's gap lies between the two.
        bool nearOrOver(const Box& other) const {
            return x0 < other.x1 + 1 && other.x0 < x1 + 1 && y0 < other.y1 + 1 && other.y0 < y1 + 1;
        }
        bool inside(const Rect& r) const {
            return x0 >= r.minX() && y0 >= r.minY() && x1 <= r.maxX() && y1 <= r.maxY();
        }
        Box around(const Box& other) const {
            return Box{std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
                       std::max(y1, other.y1)};
        }
    };
    // A run of queued quads of one texture, blend mode and clip, drawn in the
    // call of its group, after the batches that joined the group before it.
    struct Batch {
        size_t start, end;  // quad places
        size_t nextInGroup;
    };
    // The batches drawn in one call, in the order of their first batch.
    struct Group {
        const DeviceTexture* texture;
        BlendMode blend;
        bool clipped;
        Rect clip;
        Box box;  // around every quad of its batches, once boxKnown
        bool boxKnown;
        size_t firstBatch, lastBatch, quads;
    };
    static constexpr size_t kNoBatch = ~size_t(0);
    // How many of the latest groups a batch may join: a bound on the work per batch.
    static constexpr size_t kGroupsLookedBack = 16;

    void applyClip();
    // Starts a batch with `texture` and `blend` if they differ from the current
    // one's, and makes room for one more quad.
    void makeRoom(const DeviceTexture* texture, BlendMode blend);
    // Ends the batch being gathered: it joins an earlier group or starts one.
    void closeBatch();
    Box boxOf(size_t start, size_t end) const;
    const Box& boxOf(Group& group) const;
    // True when neither the batch of quad places [start, end), whose box is
    // `box`, nor each of its quads is near a group after `group`.
    bool coversNothingAfter(size_t group, const Box& box, size_t start, size_t end);
    void drawGroup(const Group& group);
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
    // The batches closed since the last flush, their groups, and the corners
    // of a group of several batches gathered for its call.
    std::vector<Batch> batches_;
    std::vector<Group> groups_;
    std::vector<Vertex> gathered_;
    int drawCalls_ = 0;
    int quads_ = 0;  // in the batches closed
    // A queue nobody begins frames on starts over after each flush, so that
    // its buffer does not grow without end.
    bool framed_ = false;
};

}  // namespace engine
