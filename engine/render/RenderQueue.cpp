#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace engine {

void RenderQueue::makeRoom(const DeviceTexture* texture, BlendMode blend) {
    if (texture != texture_ || blend != blend_) {
        flush();
        texture_ = texture;
        blend_ = blend;
    }
    if (next_ < capacity_)
        return;
    capacity_ = std::max<size_t>(64, capacity_ * 2);
    vertices_.resize(capacity_ * 4);
    stamps_.resize(capacity_ + 1, kNoStamp);
}

void RenderQueue::addMovedQuad(const KeptQuad& quad) {
    makeRoom(quad.texture, quad.blend);
    // After a change of batch the quad may well be in its place still.
    if (stamps_[next_] != quad.stamp_) {
        std::memcpy(vertices_.data() + 4 * next_, quad.corners_, sizeof quad.corners_);
        stamps_[next_] = quad.stamp_;
    }
    ++next_;
}

void RenderQueue::flush() {
    const size_t quads = next_ - batchStart_;
    if (quads == 0)
        return;
    // Every batch is a run of quads, so its indices are the first ones of one
    // growing list: quad k is {4k, 4k+1, 4k+2, 4k+1, 4k+3, 4k+2}.
    for (size_t k = indices_.size() / 6; k < quads; ++k) {
        const int base = static_cast<int>(k * 4);
        for (int corner : {0, 1, 2, 1, 3, 2})
            indices_.push_back(base + corner);
    }
    device_.drawTriangles(texture_, blend_,
                          std::span<const Vertex>(vertices_.data() + 4 * batchStart_, 4 * quads),
                          std::span<const int>(indices_.data(), quads * 6));
    ++drawCalls_;
    quads_ += static_cast<int>(quads);
    batchStart_ = next_ = framed_ ? next_ : 0;
}

void RenderQueue::pushClip(const Rect& pixelRect) {
    flush();
    Rect clip = pixelRect;
    if (!clips_.empty()) {
        const Rect& outer = clips_.back();
        const float x0 = std::max(outer.minX(), clip.minX());
        const float y0 = std::max(outer.minY(), clip.minY());
        const float x1 = std::min(outer.maxX(), clip.maxX());
        const float y1 = std::min(outer.maxY(), clip.maxY());
        clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    clips_.push_back(clip);
    applyClip();
}

void RenderQueue::popClip() {
    flush();
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    applyClip();
}

void RenderQueue::applyClip() {
    device_.setClip(clips_.empty() ? nullptr : &clips_.back());
}

}  // namespace engine
