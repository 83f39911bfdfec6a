/*
 * Keeps a tree of reference-counted nodes, takes them on and off the stage and draws them in
 * z-order. Setters mostly just mark what went stale; the matrix and the child order are worked out
 * when next needed. A visit hands each node's transform to pixels down to its children, which
 * compare it with the one they were last visited under. Actions and callbacks go to the stage's
 * managers with the node as target, so the Stage must still exist when a node is destroyed.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cstring>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Scheduler.h"
#include "engine/Stage.h"

namespace engine {
namespace {
// One counter for all nodes. It breaks ties between equal z-orders, since std::sort alone does not
// keep equal elements in order.
unsigned nextOrderOfArrival = 1;
}  // namespace

Node::Node() = default;

// Timers hold a plain pointer to their target, so they are ended here. A child that someone else
// retains lives on without a parent.
Node::~Node() {
    Stage* stage = Stage::instance();
    stage->scheduler().unscheduleAll(this);
    stage->eventDispatcher().removeListenersFor(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->parentCascades_ = false;
        child->release();
    }
}

Node* Node::create() {
    return engine::create<Node>(&Node::init);
}

bool Node::init() {
    return true;
}

void Node::setPosition(Vec2 position) {
    position_ = position;
    invalidateTransform();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchorPoint_ = anchor;
    invalidateTransform();
}

// The pivot in the node's own unscaled units: size 200 x 100 with anchor (0.5, 0.5) gives (100,
// 50).
Vec2 Node::anchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    invalidateTransform();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    invalidateTransform();
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    invalidateTransform();
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    invalidateTransform();
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    invalidateTransform();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    invalidateTransform();
}

bool Node::isVisibleWithAncestors() const {
    for (const Node* node = this; node; node = node->parent_) {
        if (!node->visible_)
            return false;
    }
    return true;
}

// Walks up only as far as cascading is unbroken: the first ancestor that does not cascade ends it,
// whatever those above it do. The division rounds down at each step, so 128 under a parent of 128
// gives 64, and under a further 128 gives 32.
uint8_t Node::cascadedOpacity() const {
    unsigned value = colorAndOpacity_.a;
    for (const Node* p = parent_; p; p = p->parent_) {
        if (!p->cascadeOpacity_)
            break;
        value = value * p->colorAndOpacity_.a / 255;
    }
    return static_cast<uint8_t>(value);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    // Children keep a copy of this flag so that displayedOpacity() can skip the walk.
    // Grandchildren need no update, as their copy mirrors their own parent.
    for (Node* child : children_)
        child->parentCascades_ = enabled;
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_)
        return;
    localZOrder_ = z;
    if (parent_)
        parent_->childrenDirty_ = true;
}

// Hierarchy -------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

// The tag is set before the insertion because onEnter() may run inside it and look at the tag.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child)
        return;
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    if (!child || child == this) {
        Log::write("Node::addChild: refused a null child or the node itself");
        return;
    }
    if (child->parent_) {
        Log::write("Node::addChild: refused a child that already has a parent");
        return;
    }
    // Balanced by the release in removeChild() or in the destructor.
    child->retain();
    child->parent_ = this;
    child->parentCascades_ = cascadeOpacity_;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    children_.push_back(child);
    childrenDirty_ = true;
    // Under a running parent the child enters at once; otherwise the parent's own onEnter() brings
    // it in later.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The child is still attached while its exit callbacks and cleanup run, so they can use parent().
// Without cleanup its actions and timers are merely paused by onExit() and go on when it enters a
// stage again.
void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (!child || it == children_.end()) {
        return;
    }
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // Look again: the exit callbacks may have changed the children.
    it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        // Erasing keeps the order of the rest, so no new sort is needed. The parent link is
        // cleared before the release, which may destroy the child.
        children_.erase(it);
        child->parent_ = nullptr;
        child->parentCascades_ = false;
        child->release();
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = childByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Works on a copy, since removeChild() erases from children_ during the loop.
    auto children = children_;
    for (Node* child : children)
        removeChild(child, cleanup);
}

// The parent may hold the last reference, so the node may be gone when this returns.
void Node::removeFromParent(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

Node* Node::childByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag)
            return child;
    }
    return nullptr;
}

Node* Node::childByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name)
            return child;
    }
    return nullptr;
}

// Hands out the live list: adding or removing a child changes it under a caller that is looping
// over it. Loops that run callbacks take a copy.
const std::vector<Node*>& Node::children() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_)
        return;
    // For example, A (z 0), B (z -1) and C (z 0), added in that order, end up as B, A, C.
    std::sort(children_.begin(), children_.end(), [](const Node* l, const Node* r) {
        if (l->localZOrder_ != r->localZOrder_)
            return l->localZOrder_ < r->localZOrder_;
        return l->orderOfArrival_ < r->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// Transforms ------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    if (!transformDirty_)
        return transform_;
    const Vec2 pivot = anchorPointInPoints();
    // The point of the node that `position` names: its anchor, or its
    // lower-left corner when the anchor is only a pivot.
    const Vec2 placed = ignoreAnchor_ ? position_ + pivot : position_;
    Affine t = Affine::translation(placed.x, placed.y);
    if (rotation_ != 0) {
        // An angle of 0 never gets here, so the initial rotatedBy_ of 0 cannot pass off the unset
        // matrix as a computed one.
        if (rotation_ != rotatedBy_) {
            rotationMatrix_ = Affine::rotation(rotation_);
            rotatedBy_ = rotation_;
        }
        t = t * rotationMatrix_;
    }
    if (scaleX_ != 1 || scaleY_ != 1)
        t = t * Affine::scaling(scaleX_, scaleY_);
    t = t * Affine::translation(-pivot.x, -pivot.y);
    transform_ = t;
    // Leaves worldDirty_ set: a query such as boundingBox() between two visits must not hide the
    // change from the next visit.
    transformDirty_ = false;
    return transform_;
}

// Built from the parent chain and not from world_, which is as old as the last visit and includes
// the transform that visit started with.
Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        t = p->nodeToParentTransform() * t;
    }
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->location());
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(Vec2(), contentSize_));
}

// Stage life cycle ------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so that a child added by a callback enters through
    // insertChild(). The test in the loop then skips children that already entered or have left
    // this node.
    running_ = true;
    Stage* stage = Stage::instance();
    stage->scheduler().resumeTarget(this);
    stage->actionManager().resumeTarget(this);
    auto children = this->children();
    for (Node* child : children) {
        if (child->parent_ == this && !child->running_)
            child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    auto children = this->children();
    for (Node* child : children) {
        if (child->parent_ == this)
            child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    auto children = this->children();
    for (Node* child : children) {
        if (child->parent_ == this)
            child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    Stage* stage = Stage::instance();
    stage->scheduler().pauseTarget(this);
    stage->actionManager().pauseTarget(this);
    // Cleared before the children exit, so that a child added by one of their callbacks does not
    // enter a node that is leaving.
    running_ = false;
    auto children = this->children();
    for (Node* child : children) {
        if (child->parent_ == this && child->running_)
            child->onExit();
    }
}

// Ends actions and timers for good, where onExit() only pauses them, and reaches children whether
// or not they are running.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    auto children = this->children();
    for (Node* child : children)
        child->cleanup();
}

// Actions ---------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action)
        return nullptr;
    // Off the stage the action is added paused; onEnter() resumes it.
    Stage::instance()->actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    Stage::instance()->actionManager().removeAllActions(this);
}

void Node::stopAction(Action* action) {
    Stage::instance()->actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Stage::instance()->actionManager().removeActionByTag(tag, this);
}

Action* Node::actionByTag(int tag) const {
    return Stage::instance()->actionManager().actionByTag(tag, this);
}

size_t Node::numberOfRunningActions() const {
    return Stage::instance()->actionManager().numberOfRunningActions(this);
}

// Scheduled callbacks ---------------------------------------------------------

void Node::schedule(Callback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0, key);
}

void Node::schedule(Callback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Stage::instance()->scheduler().schedule(this, key, std::move(callback), interval, repeat, delay,
                                            !running_);
}

// With repeat 0 the timer dies at its first firing; with delay 0 that is the first update that
// considers it.
void Node::scheduleOnce(Callback callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Stage::instance()->scheduler().unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    Stage::instance()->scheduler().unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Stage::instance()->scheduler().isScheduled(this, key);
}

namespace {
// Shares the key space of schedule(): a callback scheduled under this key replaces the per-frame
// update, and a second scheduleUpdate() replaces the first.
const std::string kUpdateKey = "engine.update";
}

void Node::scheduleUpdate() {
    schedule([this](float dt) { update(dt); }, 0, kUpdateKey);
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

// Drawing ---------------------------------------------------------------------

void Node::visit(RenderQueue& queue, const Affine& parentTransform) {
    // Skips the whole subtree and leaves worldDirty_ and visitedUnder_ alone, so changes made
    // while hidden are noticed once it shows again.
    if (!visible_)
        return;
    // A node without children whose transform stands: its standing quad, or
    // straight to draw().
    if (standsStillUnder(parentTransform)) {
        // The kept quad carries a fixed colour, so a changed colour or a cascading parent sends
        // the node through draw() with its unchanged transform.
        if (standingQuad_ && displaysUncascaded(standingColor_))
            queue.addQuad(*standingQuad_);
        else
            draw(queue, world_);
        return;
    }
    visitChanged(queue, parentTransform);
}

void Node::visitChanged(RenderQueue& queue, const Affine& parentTransform) {
    // No dirty flag is pushed down the tree: a new world_ reaches the children as their
    // parentTransform, which then differs from their visitedUnder_.
    worldChanged_ = worldDirty_ || !lastVisitedUnder(parentTransform);
    if (worldChanged_) {
        world_ = parentTransform * nodeToParentTransform();
        visitedUnder_ = parentTransform;
        worldDirty_ = false;
    }
    if (childrenDirty_)
        sortChildrenIfNeeded();
    const auto& children = children_;
    size_t i = 0;
    // Both loops share i. With z-orders -2, -1, 0 and 3, two children are drawn, then the node
    // itself, then the other two.
    for (; i < children.size() && children[i]->localZOrder_ < 0; ++i) {
        children[i]->visit(queue, world_);
    }
    draw(queue, world_);
    for (; i < children.size(); ++i) {
        children[i]->visit(queue, world_);
    }
}

}  // namespace engine
