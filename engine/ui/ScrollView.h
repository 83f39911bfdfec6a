#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class ScrollViewDelegate;
class Touch;

// A window of `viewSize` onto a larger container that the finger pans.
//
// Placed by its lower-left corner; its anchor point is only the pivot of its
// own scale and rotation. Its own content size is the view size; the
// content size it reports and takes (contentSize / setContentSize) is that
// of the container. Children added to it go into the container, whose
// lower-left corner sits at the content offset in the view's space.
//
// With bouncing off every offset is clamped to the scroll range
// [view − content × zoom, 0] on each axis; where the content is smaller than
// the view, it is held with its left and top edges on the view's.
//
// It claims touches that begin inside its view and never swallows them. A
// drag starts once the finger is farther than the drag threshold from where
// it went down; from then on every move reports a scroll, and after release
// the content glides on, slowing down, until it is slow or (bouncing off)
// held by the edges. Drawing is clipped to the view rectangle.
class ScrollView : public Node {
public:
    enum class Direction { None, Horizontal, Vertical, Both };

    // 7/160 inch at 160 dots per inch, with a design unit taken as a dot.
    static constexpr float kDefaultDragThreshold = 7.0f;
    // Length of an animated offset or zoom change.
    static constexpr float kAnimationSeconds = 0.15f;

    // A view of `viewSize` around `container`; null makes the default
    // container, a layer the size of the window.
    static ScrollView* create(Size viewSize, Node* container = nullptr);

    bool initWithViewSize(Size viewSize, Node* container);

    // View and content -----------------------------------------------------------
    void setViewSize(Size size);
    Size viewSize() const { return viewSize_; }
    // Resizes the container; the offset is left as it is.
    void setContentSize(Size size) override;
    // The container's size (Node::contentSize through a Node pointer gives the view size).
    Size contentSize() const;
    Node* container() const { return container_.get(); }
    // Replaces the container (null: the default one); the offset goes back to (0, 0).
    void setContainer(Node* container);

    // Offset -----------------------------------------------------------------------
    // Places the container's lower-left corner at `offset` (clamped when
    // bouncing is off) and reports a scroll. Animated: moves there over
    // kAnimationSeconds, reporting at every frame.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 contentOffset() const;
    // Bounds of the scroll range: (view − content × zoom) and (0, 0).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // Zoom -------------------------------------------------------------------------
    // Scales the container to `scale` clamped to [minScale, maxScale] about
    // the middle of the view, then reports a zoom and a scroll, also when the
    // scale stays as it was. Animated: over kAnimationSeconds.
    void setZoomScale(float scale, bool animated = false);
    float zoomScale() const;
    // Zoom limits, 1.0 both by default; non-positive values are refused.
    void setMinScale(float scale);
    void setMaxScale(float scale);
    float minScale() const { return minScale_; }
    float maxScale() const { return maxScale_; }

    // Behaviour --------------------------------------------------------------------
    void setDirection(Direction direction) { direction_ = direction; }
    Direction direction() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    // Distance in design units the finger must exceed before a drag starts.
    void setDragThreshold(float distance);
    float dragThreshold() const { return dragThreshold_; }
    // Not owned; it must outlive the view or be cleared.
    virtual void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* delegate() const { return delegate_; }

    // State ------------------------------------------------------------------------
    // True while a finger that went down in the view is down and has passed the threshold.
    bool isDragging() const { return dragging_; }
    // True once the last touch the view held has passed the threshold, until it holds another.
    bool isTouchMoved() const { return touchMoved_; }
    // True while the content glides on after a drag.
    bool isGliding() const;
    // True while an animated offset or zoom change runs.
    bool isAnimatingScroll() const;
    // True when `worldPoint` lies inside the view rectangle.
    bool isInsideView(Vec2 worldPoint) const;

    // Hierarchy: children go into the container -------------------------------------
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;

    void onExit() override;
    void visit(RenderQueue& queue, const Affine& parentTransform) override;

protected:
    ScrollView() = default;
    friend class Creation;

    // True while the view holds a touch that began inside it.
    bool isTracking() const { return tracking_; }
    // Touch phases of the view's own listener; subclasses extend them.
    virtual bool touchBegan(Touch* touch);
    virtual void touchMoved(Touch* touch);
    virtual void touchEnded(Touch* touch);
    virtual void touchCancelled(Touch* touch);

private:
    enum class Animation { None, Offset, Zoom };

    Vec2 clampedOffset(Vec2 offset) const;
    float clampedScale(float scale) const;
    Vec2 maskedByDirection(Vec2 delta) const;
    bool isOutOfRange() const;
    void applyOffset(Vec2 offset);
    void applyZoom(float scale);
    void followFinger(Vec2 worldPoint);
    void glideStep(float dt);
    void stopGlide();
    void startAnimation(Animation kind);
    void animationStep(float dt);
    void stopAnimation();
    // Brings an offset outside the scroll range back into it (bouncing on).
    void relocate();

    RefPtr<Node> container_;
    ScrollViewDelegate* delegate_ = nullptr;
    Size viewSize_;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    float minScale_ = 1.0f;
    float maxScale_ = 1.0f;
    float dragThreshold_ = kDefaultDragThreshold;

    // The current touch.
    bool tracking_ = false;
    bool dragging_ = false;
    bool touchMoved_ = false;
    Vec2 lastDragPoint_;  // world point the content last followed
    Vec2 velocity_;       // view units per second along the allowed axes
    double lastMoveTime_ = 0;

    // The running offset or zoom animation.
    Animation animation_ = Animation::None;
    float animationElapsed_ = 0;
    Vec2 offsetFrom_;
    Vec2 offsetTo_;
    float scaleFrom_ = 1;
    float scaleTo_ = 1;
};

}  // namespace engine
