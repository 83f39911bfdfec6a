/*
 * Gathers quads into runs and merges runs into shared device calls where the picture allows it.
 * Quads fill places in one vertex buffer; a change of texture, blend mode or clip closes the run,
 * and closeBatch() links it to a group's chain or starts a new group. Joining a group draws the
 * run ahead of the groups in between, hence the overlap tests. flush() draws the groups in order
 * and forgets them, but leaves vertices and stamps in the buffer for kept quads to match next
 * frame.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

namespace engine {

void RenderQueue::makeRoom(const DeviceTexture* texture, BlendMode blend) {
    if (texture != texture_ || blend != blend_) {
        // Must come before the two assignments, since closeBatch() files the finished run under
        // the old texture and blend mode.
        closeBatch();
        texture_ = texture;
        blend_ = blend;
    }
    if (next_ < capacity_)
        return;
    capacity_ = std::max<size_t>(64, capacity_ * 2);
    vertices_.resize(capacity_ * 4);
    // Places grow 0, 64, 128 and so on. The old extra stamp becomes an ordinary place and a new
    // one follows the last; real stamps start at 1, so none matches kNoStamp.
    stamps_.resize(capacity_ + 1, kNoStamp);
}

void RenderQueue::addMovedQuad(const KeptQuad& quad) {
    makeRoom(quad.texture(), quad.blend);
    // After a change of batch the quad may well be in its place still.
    if (stamps_[next_] != quad.stamp_) {
        std::memcpy(vertices_.data() + 4 * next_, quad.corners_, sizeof quad.corners_);
        stamps_[next_] = quad.stamp_;
    }
    ++next_;
}

RenderQueue::Box RenderQueue::boxOf(size_t start, size_t end) const {
    Box box{vertices_[4 * start].x, vertices_[4 * start].y, vertices_[4 * start].x,
            vertices_[4 * start].y};
    for (size_t i = 4 * start; i < 4 * end; ++i) {
        const Vertex& v = vertices_[i];
        box = box.around(Box{v.x, v.y, v.x, v.y});
    }
    return box;
}

const RenderQueue::Box& RenderQueue::boxOf(Group& group) const {
    // Worked out once and cached; closeBatch() widens a known box when a batch joins the group.
    if (!group.boxKnown) {
        group.box = boxOf(batches_[group.firstBatch].start, batches_[group.firstBatch].end);
        for (size_t b = batches_[group.firstBatch].nextInGroup; b != kNoBatch;
             b = batches_[b].nextInGroup) {
            group.box = group.box.around(boxOf(batches_[b].start, batches_[b].end));
        }
        group.boxKnown = true;
    }
    return group.box;
}

// Tries the batch's whole box first and goes quad by quad only if that fails. Quads at x 0 to 10
// and 100 to 110 pass a group at 50 to 60, although their common box covers it.
bool RenderQueue::coversNothingAfter(size_t group, const Box& box, size_t start, size_t end) {
    bool clear = true;
    for (size_t g = group + 1; g < groups_.size() && clear; ++g)
        clear = !boxOf(groups_[g]).nearOrOver(box);
    // The quads of a batch may lie wide apart, with what is in between under neither.
    for (size_t quad = start; !clear && quad < end; ++quad) {
        const Box own = boxOf(quad, quad + 1);
        clear = true;
        for (size_t g = group + 1; g < groups_.size() && clear; ++g)
            clear = !boxOf(groups_[g]).nearOrOver(own);
    }
    return clear;
}

void RenderQueue::closeBatch() {
    const size_t start = batchStart_;
    const size_t end = next_;
    if (end == start)
        return;
    batchStart_ = next_;
    quads_ += static_cast<int>(end - start);
    // A batch's box is worked out only when a clip or an earlier group asks for it.
    std::optional<Box> box;
    auto boxOfBatch = [&] {
        if (!box)
            box = boxOf(start, end);
        return *box;
    };
    // A run wholly inside its clip is filed as unclipped, so it can share a call with runs queued
    // under other clips or none.
    const bool clipped = !clips_.empty() && !boxOfBatch().inside(clips_.back());
    const Rect clip = clipped ? clips_.back() : Rect();
    // The latest group of the same kind; the batch joins it when it covers nothing of the
    // groups after it, which are drawn after it then.
    const size_t oldest =
        groups_.size() > kGroupsLookedBack ? groups_.size() - kGroupsLookedBack : 0;
    size_t joined = groups_.size();
    // Stops at the newest match even if the batch then cannot join it: an older group would have
    // the same groups after it and more.
    for (size_t g = groups_.size(); g-- > oldest;) {
        const Group& group = groups_[g];
        if (group.texture == texture_ && group.blend == blend_ && group.clipped == clipped &&
            (!clipped || group.clip == clip)) {
            joined = g;
            break;
        }
    }
    // Joining the last group needs no test, as nothing is drawn after it.
    if (joined + 1 < groups_.size() && !coversNothingAfter(joined, boxOfBatch(), start, end))
        joined = groups_.size();
    const size_t index = batches_.size();
    batches_.push_back(Batch{start, end, kNoBatch});
    if (joined < groups_.size()) {
        Group& group = groups_[joined];
        batches_[group.lastBatch].nextInGroup = index;
        group.lastBatch = index;
        group.quads += end - start;
        // A known box left unwidened would let later batches pass over these quads unnoticed.
        if (group.boxKnown)
            group.box = group.box.around(boxOfBatch());
        return;
    }
    groups_.push_back(Group{texture_, blend_, clipped, clip, box.value_or(Box{}), box.has_value(),
                            index, index, end - start});
}
void RenderQueue::flush() {
    closeBatch();
    if (groups_.empty())
        return;
    const Group* previous = nullptr;
    for (const Group& group : groups_) {
        // The clip is set for the first group and then only when it differs from the previous
        // group's.
        if (!previous || group.clipped != previous->clipped ||
            (group.clipped && !(group.clip == previous->clip))) {
            device_.setClip(group.clipped ? &group.clip : nullptr);
        }
        drawGroup(group);
        previous = &group;
    }
    groups_.clear();
    batches_.clear();
    applyClip();
    // Within a frame the places run on after a flush, so later quads still meet the places they
    // had last frame.
    batchStart_ = next_ = framed_ ? next_ : 0;
}

void RenderQueue::drawGroup(const Group& group) {
    // Every call is a run of quads, so its indices are the first ones of one
    // growing list: quad k is {4k, 4k+1, 4k+2, 4k+1, 4k+3, 4k+2}.
    for (size_t k = indices_.size() / 6; k < group.quads; ++k) {
        const int base = static_cast<int>(k * 4);
        for (int corner : {0, 1, 2, 1, 3, 2})
            indices_.push_back(base + corner);
    }
    const Batch& first = batches_[group.firstBatch];
    std::span<const Vertex> corners(vertices_.data() + 4 * first.start,
                                    4 * (first.end - first.start));
    // A lone batch is drawn straight from the buffer; several lie apart in it and are copied
    // together in joining order.
    if (first.nextInGroup != kNoBatch) {
        gathered_.clear();
        for (size_t b = group.firstBatch; b != kNoBatch; b = batches_[b].nextInGroup) {
            gathered_.insert(gathered_.end(), vertices_.begin() + 4 * batches_[b].start,
                             vertices_.begin() + 4 * batches_[b].end);
        }
        corners = gathered_;
    }
    device_.drawTriangles(group.texture, group.blend, corners,
                          std::span<const int>(indices_.data(), group.quads * 6));
    ++drawCalls_;
}

void RenderQueue::pushClip(const Rect& pixelRect) {
    // The waiting run is closed first because closeBatch() takes its clip from the top of the
    // stack.
    closeBatch();
    Rect clip = pixelRect;
    if (!clips_.empty()) {
        const Rect& outer = clips_.back();
        const float x0 = std::max(outer.minX(), clip.minX());
        const float y0 = std::max(outer.minY(), clip.minY());
        const float x1 = std::min(outer.maxX(), clip.maxX());
        const float y1 = std::min(outer.maxY(), clip.maxY());
        // Rectangles that do not meet give a zero size rather than a negative one: 0 to 100 with
        // 150 to 200 gives width 0 at x = 150.
        clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    clips_.push_back(clip);
}

void RenderQueue::popClip() {
    // Closed while its clip is still on the stack; a pop with no clip pushed changes no clip.
    closeBatch();
    if (!clips_.empty()) {
        clips_.pop_back();
    }
}

void RenderQueue::applyClip() {
    device_.setClip(clips_.empty() ? nullptr : &clips_.back());
}

}  // namespace engine
