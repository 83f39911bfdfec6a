/*
 * Pans and zooms a container node behind a clipped view rectangle. Drags, glides and animations
 * move the container through applyOffset, which also tells the delegate; a zoom goes through
 * applyZoom and ends there too. followFinger measures the speed of a drag, and touchEnded uses it
 * to choose between a glide and relocate. Glides and animations are scheduled steps under separate
 * keys, and both are stopped by the time a drag moves the content. initWithViewSize must run
 * first, since the offset and zoom methods rely on container_ being set.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Layer.h"
#include "engine/Stage.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace engine {
namespace {

const std::string kGlideKey = "engine.ScrollView.glide";
const std::string kAnimationKey = "engine.ScrollView.animation";

// The glide keeps this share of its speed per 1/60 s.
constexpr float kGlideDecayPerFrame = 0.95f;
constexpr float kReferenceFrameSeconds = 1.0f / 60.0f;
// Below this speed (view units per second) the glide ends.
constexpr float kGlideStopSpeed = 30.0f;
// A finger that rested this long before it was lifted starts no glide.
constexpr double kRestSeconds = 0.1;

// `value` inside [low, high]; when low > high (content smaller than the
// view) the bound named by `preferLow` wins.
float clampAxis(float value, float low, float high, bool preferLow) {
    // std::clamp requires low <= high, so crossed bounds are handled first. A view of 100 over
    // content of 60 gives low 40 and high 0: x takes 0, and y takes 40, which puts the content's
    // top at 100.
    if (low > high)
        return preferLow ? low : high;
    return std::clamp(value, low, high);
}

// applyZoom divides by the current scale, so zero must not become one; NaN and infinity fail the
// finite test.
bool isUsableScale(float scale) {
    return std::isfinite(scale) && scale > 0;
}

}  // namespace

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    return engine::create<ScrollView>(&ScrollView::initWithViewSize, viewSize, container);
}

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    if (!Node::init())
        return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setViewSize(viewSize);
    setContainer(container);

    TouchListener::listenFor(this,
                             {&ScrollView::touchBegan, &ScrollView::touchMoved,
                              &ScrollView::touchEnded, &ScrollView::touchCancelled},
                             false);
    return true;
}

// View and content --------------------------------------------------------------

void ScrollView::setViewSize(Size size) {
    // Written as a negated test so that NaN, which fails both comparisons, is refused as well.
    if (!(size.width >= 0 && size.height >= 0)) {
        Log::writef("ScrollView: refused the view size %g x %g", size.width, size.height);
        return;
    }
    viewSize_ = size;
    // The qualified call sizes this node itself; the override of setContentSize would resize the
    // container instead.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(Size size) {
    if (!(size.width >= 0 && size.height >= 0)) {
        Log::writef("ScrollView: refused the content size %g x %g", size.width, size.height);
        return;
    }
    if (container_)
        container_->setContentSize(size);
}

Size ScrollView::contentSize() const {
    return container_ ? container_->contentSize() : Size();
}

void ScrollView::setContainer(Node* container) {
    // Passing the current container again keeps its offset. Null does not match here and leads to
    // a fresh default layer.
    if (container && container == container_.get())
        return;
    RefPtr<Node> next = container;
    // A refused node leaves the current container in place. During setup there is none yet, so the
    // code falls through to the default layer.
    if (next && next->parent()) {
        Log::write("ScrollView: refused a container that already has a parent");
        if (container_)
            return;
        next.reset();
    }
    if (!next)
        next = Layer::create();
    if (container_)
        Node::removeChild(container_.get());
    container_ = next;
    // With the anchor at the lower-left corner, the container's position is the content offset and
    // scaling leaves that corner in place. The range and zoom arithmetic depend on both.
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2(0, 0));
    container_->setPosition(Vec2(0, 0));
    Node::addChild(container_.get());
}

// Offset ------------------------------------------------------------------------

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        Log::writef("ScrollView: refused a content offset that is not a number");
        return;
    }
    if (!animated) {
        applyOffset(offset);
        return;
    }
    offsetFrom_ = contentOffset();
    // With bouncing off, the target is clamped up front, so the movement is spread over the whole
    // duration instead of stopping early at an edge.
    offsetTo_ = bounceable_ ? offset : clampedOffset(offset);
    startAnimation(Animation::Offset);
}

Vec2 ScrollView::contentOffset() const {
    return container_->position();
}

Vec2 ScrollView::minContainerOffset() const {
    // A view 100 wide over content 300 wide at zoom 2 gives 100 - 600 = -500, the offset at which
    // the right edges meet.
    const Size content = contentSize();
    return {viewSize_.width - content.width * container_->scaleX(),
            viewSize_.height - content.height * container_->scaleY()};
}

Vec2 ScrollView::maxContainerOffset() const {
    return {0, 0};
}

Vec2 ScrollView::clampedOffset(Vec2 offset) const {
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    // Smaller content keeps its left edge (high x) and its top edge (low y) on the view's.
    return {clampAxis(offset.x, low.x, high.x, false), clampAxis(offset.y, low.y, high.y, true)};
}

bool ScrollView::isOutOfRange() const {
    // Content smaller than the view is in range at just one offset per axis, the one clampedOffset
    // holds it at.
    return clampedOffset(contentOffset()) != contentOffset();
}

void ScrollView::applyOffset(Vec2 offset) {
    // The container moves before the report, so the delegate reads the new offset.
    container_->setPosition(bounceable_ ? offset : clampedOffset(offset));
    if (delegate_)
        delegate_->scrollViewDidScroll(this);
}

// Zoom --------------------------------------------------------------------------

void ScrollView::setZoomScale(float scale, bool animated) {
    if (!isUsableScale(scale)) {
        Log::writef("ScrollView: refused the zoom scale %g", scale);
        return;
    }
    if (!animated) {
        applyZoom(scale);
        return;
    }
    scaleFrom_ = zoomScale();
    scaleTo_ = clampedScale(scale);
    startAnimation(Animation::Zoom);
}

float ScrollView::zoomScale() const {
    return container_->scaleX();
}

float ScrollView::clampedScale(float scale) const {
    // If the limits cross, the minimum wins: with a minimum of 2 and a maximum of 1 the result is
    // 2 for every request.
    return std::max(minScale_, std::min(maxScale_, scale));
}

void ScrollView::applyZoom(float scale) {
    const float next = clampedScale(scale);
    // Keep the point of the content under the middle of the view where it is.
    const Vec2 middle(viewSize_.width / 2, viewSize_.height / 2);
    // Must be computed before setScale, because zoomScale() reads the container. With a view 100
    // wide, offset 0 and zoom 1, the middle is content point 50; at zoom 2 the new offset is 50 -
    // 50 * 2 = -50.
    const Vec2 inContent = (middle - contentOffset()) / zoomScale();
    container_->setScale(next);
    // At this report the scale is already new, but the offset is still the one from before the
    // zoom.
    if (delegate_)
        delegate_->scrollViewDidZoom(this);
    applyOffset(middle - inContent * next);
}

void ScrollView::setMinScale(float scale) {
    if (!isUsableScale(scale)) {
        Log::writef("ScrollView: refused the minimum zoom scale %g", scale);
        return;
    }
    // The current zoom is left alone; a new limit takes effect at the next zoom request.
    minScale_ = scale;
}

void ScrollView::setMaxScale(float scale) {
    if (!isUsableScale(scale)) {
        Log::writef("ScrollView: refused the maximum zoom scale %g", scale);
        return;
    }
    maxScale_ = scale;
}

// Behaviour and state -----------------------------------------------------------

void ScrollView::setDragThreshold(float distance) {
    if (!(distance >= 0) || !std::isfinite(distance)) {
        Log::writef("ScrollView: refused the drag threshold %g", distance);
        return;
    }
    dragThreshold_ = distance;
}

bool ScrollView::isGliding() const {
    // The scheduled step is itself the state, so there is no separate flag to keep in step with
    // it.
    return isScheduled(kGlideKey);
}

bool ScrollView::isAnimatingScroll() const {
    return animation_ != Animation::None;
}

bool ScrollView::isInsideView(Vec2 worldPoint) const {
    return Rect(Vec2(), viewSize_).containsPoint(convertToNodeSpace(worldPoint));
}

Vec2 ScrollView::maskedByDirection(Vec2 delta) const {
    switch (direction_) {
        case Direction::None:
            return {};
        case Direction::Horizontal:
            return {delta.x, 0};
        case Direction::Vertical:
            return {0, delta.y};
        case Direction::Both:
            break;
    }
    return delta;
}

// Hierarchy ---------------------------------------------------------------------

void ScrollView::addChild(Node* child) {
    // The container is a child of this node and must not be routed into itself; other nodes go
    // into the container.
    if (child && child == container_.get()) {
        Node::addChild(child);
    } else {
        container_->addChild(child);
    }
}

void ScrollView::addChild(Node* child, int localZOrder) {
    if (child && child == container_.get()) {
        Node::addChild(child, localZOrder);
    } else {
        container_->addChild(child, localZOrder);
    }
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (child && child == container_.get()) {
        Node::addChild(child, localZOrder, tag);
    } else {
        container_->addChild(child, localZOrder, tag);
    }
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && child->parent() == container_.get()) {
        container_->removeChild(child, cleanup);
    } else {
        Node::removeChild(child, cleanup);
    }
}

// Stage and drawing -------------------------------------------------------------

void ScrollView::onExit() {
    // With tracking_ cleared, later calls for the same touch return at once. Both schedules end
    // here, and the content stays at the offset it had reached.
    tracking_ = dragging_ = false;
    stopGlide();
    stopAnimation();
    Node::onExit();
}

void ScrollView::visit(RenderQueue& queue, const Affine& parentTransform) {
    if (!isVisible())
        return;
    // An invisible view has returned before this point, so each pushed clip gets its pop.
    const Affine toPixels = parentTransform * nodeToParentTransform();
    queue.pushClip(toPixels.apply(Rect(Vec2(), viewSize_)));
    Node::visit(queue, parentTransform);
    queue.popClip();
}

// Touches -----------------------------------------------------------------------

bool ScrollView::touchBegan(Touch* touch) {
    if (tracking_ || !isVisibleWithAncestors() || !isInsideView(touch->location())) {
        return false;
    }
    // Putting a finger down halts a glide at once, but a running animation goes on until the
    // finger passes the drag threshold.
    stopGlide();
    tracking_ = true;
    dragging_ = false;
    touchMoved_ = false;
    velocity_ = Vec2();
    lastDragPoint_ = touch->location();
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    if (!tracking_)
        return;
    if (!dragging_) {
        // Measured from where the finger went down, not from the previous move, so slow small
        // moves add up to a drag.
        if (touch->location().distance(touch->startLocation()) <= dragThreshold_)
            return;
        dragging_ = touchMoved_ = true;
        stopAnimation();
        // Starting from the touch-down point makes the first step cover the threshold distance
        // too: a finger 10 units away moves the content by 10, not 3.
        lastDragPoint_ = touch->startLocation();
        lastMoveTime_ = Stage::instance()->time();
    }
    followFinger(touch->location());
}

void ScrollView::followFinger(Vec2 worldPoint) {
    const Vec2 delta =
        maskedByDirection(convertToNodeSpace(worldPoint) - convertToNodeSpace(lastDragPoint_));
    lastDragPoint_ = worldPoint;
    const double now = Stage::instance()->time();
    // The floor of 1/60 s avoids a division by zero when two moves share a time, and caps the
    // speed: a move of 10 units counts as at most 600 units per second.
    const float elapsed = std::max(static_cast<float>(now - lastMoveTime_), kReferenceFrameSeconds);
    lastMoveTime_ = now;
    velocity_ = delta / elapsed;
    applyOffset(contentOffset() + delta);
}

void ScrollView::touchEnded(Touch* touch) {
    if (!tracking_)
        return;
    // Follows a last stretch that no move reported. If the point is unchanged, lastMoveTime_ stays
    // as it was, which lets the rest test below notice a finger that paused.
    if (dragging_ && touch->location() != lastDragPoint_)
        followFinger(touch->location());
    const bool wasDragging = dragging_;
    tracking_ = dragging_ = false;
    const bool fingerRested = Stage::instance()->time() - lastMoveTime_ > kRestSeconds;
    if (wasDragging && !fingerRested && velocity_.length() > kGlideStopSpeed) {
        schedule([this](float dt) { glideStep(dt); }, 0, kGlideKey);
    } else {
        // A tap without a drag gets here as well, so content it caught outside the range is still
        // brought back.
        relocate();
    }
}

void ScrollView::touchCancelled(Touch*) {
    if (!tracking_)
        return;
    tracking_ = dragging_ = false;
    relocate();
}

// Glide and animations ----------------------------------------------------------

void ScrollView::glideStep(float dt) {
    Vec2 next = contentOffset() + velocity_ * dt;
    // The exponent makes the slowdown independent of the frame rate: one step of 1/30 s keeps 0.95
    // squared, about 0.90, the same as two steps of 1/60 s. From 600 units per second the glide
    // falls below 30 after 59 such short steps, about a second.
    velocity_ = velocity_ * std::pow(kGlideDecayPerFrame, dt / kReferenceFrameSeconds);
    if (!bounceable_) {
        // An edge holds the content: no speed is left along that axis.
        const Vec2 held = clampedOffset(next);
        // Each axis is checked by itself, so a diagonal glide that meets a side edge goes on
        // vertically.
        if (held.x != next.x)
            velocity_.x = 0;
        if (held.y != next.y)
            velocity_.y = 0;
        next = held;
    }
    applyOffset(next);
    // With bouncing on, the first step that ends outside the range finishes the glide, and
    // relocate animates the content back.
    if (velocity_.length() <= kGlideStopSpeed || (bounceable_ && isOutOfRange())) {
        stopGlide();
        relocate();
    }
}

void ScrollView::stopGlide() {
    unschedule(kGlideKey);
    velocity_ = Vec2();
}

void ScrollView::relocate() {
    if (bounceable_ && isOutOfRange())
        setContentOffset(clampedOffset(contentOffset()), true);
}

void ScrollView::startAnimation(Animation kind) {
    // Offset and zoom changes share one kind and one clock, so a new request takes over from a
    // running one, starting at the offset or scale reached so far.
    animation_ = kind;
    animationElapsed_ = 0;
    schedule([this](float dt) { animationStep(dt); }, 0, kAnimationKey);
}

void ScrollView::animationStep(float dt) {
    animationElapsed_ += dt;
    // Capped at 1 so that a long frame cannot overshoot the target; 0.05 s into the 0.15 s gives a
    // third of the way.
    const float t = std::min(1.0f, animationElapsed_ / kAnimationSeconds);
    // Copied because stopAnimation resets animation_. Stopping before the last change is applied
    // means the delegate sees the animation as finished, and a new one it starts from that report
    // is not cancelled afterwards.
    const Animation kind = animation_;
    if (t >= 1.0f)
        stopAnimation();
    if (kind == Animation::Offset) {
        applyOffset(offsetFrom_ + (offsetTo_ - offsetFrom_) * t);
    } else if (kind == Animation::Zoom) {
        applyZoom(scaleFrom_ + (scaleTo_ - scaleFrom_) * t);
    }
}

void ScrollView::stopAnimation() {
    unschedule(kAnimationKey);
    animation_ = Animation::None;
}

}  // namespace engine
