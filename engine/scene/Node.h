#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Affine.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class Action;
class Touch;

// A node of the scene graph. Position, anchor point, content size, scale,
// rotation (degrees, clockwise positive), visibility, opacity, colour, tag,
// z-order and children. Children are kept sorted by z-order, then by the
// order in which they were added; those with negative z are drawn before
// their parent, the others after.
//
// Callbacks and actions of a node run only while it is on the stage
// (between onEnter and onExit); removing a node with cleanup stops them.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;

    // Second-phase initialisation run by the factories; false means failure.
    virtual bool init();

    // Geometry -----------------------------------------------------------------
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    Vec2 position() const { return position_; }
    float positionX() const { return position_.x; }
    float positionY() const { return position_.y; }

    // Normalised pivot: (0, 0) lower-left, (1, 1) upper-right.
    void setAnchorPoint(Vec2 anchor);
    Vec2 anchorPoint() const { return anchorPoint_; }
    Vec2 anchorPointInPoints() const;

    virtual void setContentSize(Size size);
    Size contentSize() const { return contentSize_; }

    // When set, the position names the lower-left corner and the anchor point
    // is only the pivot of scale and rotation (layers, scenes, scroll views).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool ignoresAnchorPointForPosition() const { return ignoreAnchor_; }

    void setScale(float scale);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The x scale (the common scale when both are equal).
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }

    void setRotation(float degrees);
    float rotation() const { return rotation_; }

    // Appearance ---------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // True when this node and every ancestor are visible.
    bool isVisibleWithAncestors() const;

    void setOpacity(uint8_t opacity) { colorAndOpacity_.a = opacity; }
    uint8_t opacity() const { return colorAndOpacity_.a; }
    // Opacity multiplied by that of every ancestor that cascades its opacity.
    uint8_t displayedOpacity() const {
        return parentCascades_ ? cascadedOpacity() : colorAndOpacity_.a;
    }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    void setColor(Color3B color) {
        colorAndOpacity_ = Color4B(color.r, color.g, color.b, colorAndOpacity_.a);
    }
    Color3B color() const { return colorAndOpacity_.rgb(); }

    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& name() const { return name_; }

    void setLocalZOrder(int z);
    int localZOrder() const { return localZOrder_; }

    // Hierarchy ----------------------------------------------------------------
    // Adds and retains a child; a child that has a parent already is refused.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // Removes a child (cleanup stops its actions and callbacks) and releases it.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* childByTag(int tag) const;
    Node* childByName(const std::string& name) const;
    // Children in drawing order.
    const std::vector<Node*>& children() const;
    size_t childCount() const { return children_.size(); }
    Node* parent() const { return parent_; }

    // Transforms -----------------------------------------------------------------
    Affine nodeToParentTransform() const;
    Affine parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The axis-aligned box of the transformed content rectangle, in the parent.
    Rect boundingBox() const;

    // Stage life cycle ---------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and callbacks of this node and all its descendants.
    virtual void cleanup();

    // Actions ------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // Scheduled callbacks ------------------------------------------------------
    using Callback = std::function<void(float dt)>;
    // Calls `callback` every `interval` seconds (0: every frame), `repeat`
    // further times after the first (kRepeatForever: without end), the first
    // call `delay` seconds after the interval would first elapse. A callback of
    // the same key on this node is replaced.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(Callback callback, float interval, const std::string& key);
    void schedule(Callback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(Callback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame while the node is on the stage.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // Drawing ------------------------------------------------------------------
    // Draws this node and its children with `parentTransform` from node space
    // of the parent to target pixels. The node keeps its own transform to
    // pixels from one visit to the next and works it out again only when the
    // parent's or its own has changed.
    virtual void visit(RenderQueue& queue, const Affine& parentTransform);
    // Draws this node alone; called by visit() with the node's transform to pixels.
    virtual void draw(RenderQueue& queue, const Affine& transform) {}

protected:
    Node();
    friend class Creation;

    // Sorts children by (z-order, order of adding) if something changed.
    void sortChildrenIfNeeded() const;
    void invalidateTransform() { transformDirty_ = worldDirty_ = true; }
    // In draw(): true when the transform handed over differs from the one the
    // previous draw() of this node got (always true on the first).
    bool drawTransformChanged() const { return worldChanged_; }
    // Tells visit() that, while the node stands still (its transform, and so
    // its drawing, the last visit's) and shows `color`, drawing it is queueing
    // `quad` as it is, so that it needs no call to draw(). For a node whose
    // draw() queues this one quad and nothing else; null (the default) has
    // every visit call draw().
    void setStandingQuad(const RenderQueue::KeptQuad* quad, Color4B color) {
        standingQuad_ = quad;
        standingColor_ = color;
    }
    Color4B standingColor() const { return standingColor_; }
    // The colour and the displayed opacity, as a vertex carries them.
    Color4B displayedColor() const {
        if (parentCascades_) [[unlikely]]
            return Color4B(colorAndOpacity_.r, colorAndOpacity_.g, colorAndOpacity_.b,
                           cascadedOpacity());
        return colorAndOpacity_;
    }

private:
    // In visit(): true when the node has no children and its transform to
    // pixels is the last visit's, as that was made under `parentTransform`;
    // then marks it unchanged for draw().
    bool standsStillUnder(const Affine& parentTransform) {
        if (worldDirty_ || !children_.empty() || !lastVisitedUnder(parentTransform))
            return false;
        worldChanged_ = false;
        return true;
    }
    // True when the displayed colour and opacity are `color` with no opacity
    // cascaded from the parent to work out: the quick test of a visit, which
    // may say no where displayedColor() == color.
    bool displaysUncascaded(Color4B color) const {
        return !parentCascades_ && std::memcmp(&colorAndOpacity_, &color, sizeof(Color4B)) == 0;
    }
    // Whether the last visit was under `parentTransform`, bit for bit, so that a
    // transform is worked out again whenever its inputs differ in any way (and
    // a NaN does not make it differ from itself).
    bool lastVisitedUnder(const Affine& parentTransform) const {
        return std::memcmp(&parentTransform, &visitedUnder_, sizeof(Affine)) == 0;
    }
    void insertChild(Node* child, int localZOrder);
    uint8_t cascadedOpacity() const;
    // What visit() does for a node that has children or whose transform may
    // have changed; out of the way of the ones that stand still.
    [[gnu::noinline]] void visitChanged(RenderQueue& queue, const Affine& parentTransform);

    // What a visit of a node standing still reads comes first, so that it
    // touches as few cache lines as it can.
    bool visible_ = true;
    // The node's own transform changed since world_ was worked out.
    bool worldDirty_ = true;
    // The last visit worked out world_ again.
    bool worldChanged_ = true;
    // The parent cascades its opacity (parent_ && parent_->cascadeOpacity_).
    bool parentCascades_ = false;
    Color4B colorAndOpacity_;  // the opacity as alpha: as a vertex carries them
    mutable bool childrenDirty_ = false;
    mutable bool transformDirty_ = true;
    bool cascadeOpacity_ = false;
    Color4B standingColor_;
    // The parent's transform to pixels the last visit was made under.
    Affine visitedUnder_;
    mutable std::vector<Node*> children_;
    const RenderQueue::KeptQuad* standingQuad_ = nullptr;
    Node* parent_ = nullptr;
    // The transform to pixels of the last visit.
    Affine world_;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    int tag_ = kInvalidTag;
    std::string name_;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;
    mutable Affine transform_;
    // The turn of `rotatedBy_` degrees, kept so that a node that only moves
    // or scales does not compute its sine and cosine again.
    mutable float rotatedBy_ = 0;
    mutable Affine rotationMatrix_;
};

}  // namespace engine
