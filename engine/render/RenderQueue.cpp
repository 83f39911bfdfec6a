#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace engine {

void RenderQueue::addQuadAfterFlushOrGrowth(const DeviceTexture* texture, BlendMode blend,
                                            const Vertex corners[4]) {
    std::memcpy(appendQuad(texture, blend), corners, 4 * sizeof(Vertex));
}

void RenderQueue::startBatch(const DeviceTexture* texture, BlendMode blend) {
    flush();
    texture_ = texture;
    blend_ = blend;
}

void RenderQueue::grow() {
    vertices_.resize(std::max<size_t>(256, vertices_.size() * 2));
    capacity_ = vertices_.size();
}

void RenderQueue::flush() {
    if (used_ == 0) {
        return;
    }
    // Every batch is a run of quads, so its indices are the first ones of one
    // growing list: quad k is {4k, 4k+1, 4k+2, 4k+1, 4k+3, 4k+2}.
    const size_t quads = used_ / 4;
    for (size_t k = indices_.size() / 6; k < quads; ++k) {
        const int base = static_cast<int>(k * 4);
        for (int corner : {0, 1, 2, 1, 3, 2})
            indices_.push_back(base + corner);
    }
    device_.drawTriangles(texture_, blend_, std::span<const Vertex>(vertices_.data(), used_),
                          std::span<const int>(indices_.data(), quads * 6));
    ++drawCalls_;
    used_ = 0;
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

void RenderQueue::applyClip() { device_.setClip(clips_.empty() ? nullptr : &clips_.back()); }

}  // namespace engine
