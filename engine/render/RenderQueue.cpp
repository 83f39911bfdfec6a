#include "engine/render/RenderQueue.h"

#include <algorithm>

namespace engine {

void RenderQueue::addQuad(const DeviceTexture* texture, BlendMode blend, const Vertex corners[4]) {
    if (!vertices_.empty() && (texture != texture_ || blend != blend_)) {
        flush();
    }
    texture_ = texture;
    blend_ = blend;
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    const int quad[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
    indices_.insert(indices_.end(), quad, quad + 6);
    ++quads_;
}

void RenderQueue::flush() {
    if (vertices_.empty()) {
        return;
    }
    device_.drawTriangles(texture_, blend_, vertices_, indices_);
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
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
