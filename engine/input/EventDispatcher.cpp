/*
 * Routes touches, key presses and zoom gestures to listeners bound to nodes, asking the node drawn
 * last first. Keys and zooms are offered until one listener uses them. A touch is offered once,
 * when it begins; the listeners that accept become claimers and alone receive its moves and its
 * end. Callbacks may add or remove listeners or cancel the touch, so each loop walks a copy,
 * checks that the binding still exists and keeps its node alive during the call.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/input/KeyListener.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/input/ZoomListener.h"
#include "engine/scene/Node.h"

namespace engine {

// The listener is kept alive by the binding but the node is not, so a node must be unbound with
// removeListenersFor before it goes.
struct EventDispatcher::Binding {
    RefPtr<TouchListener> listener;
    Node* node = nullptr;
};

struct EventDispatcher::KeyBinding {
    RefPtr<KeyListener> listener;
    Node* node = nullptr;
};

struct EventDispatcher::ZoomBinding {
    RefPtr<ZoomListener> listener;
    Node* node = nullptr;
};

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

// Null arguments are ignored. Duplicates are not filtered: adding the same pair twice makes two
// bindings, and removeListener drops both.
void EventDispatcher::addListener(TouchListener* listener, Node* node) {
    if (!listener || !node) {
        return;
    }
    bindings_.push_back({listener, node});
}

void EventDispatcher::removeListener(TouchListener* listener) {
    std::erase_if(bindings_, [&](const Binding& b) { return b.listener.get() == listener; });
    // Claims go too, so a listener removed in the middle of a touch hears neither its later moves
    // nor its end.
    std::erase_if(claimers_, [&](const Binding& b) { return b.listener.get() == listener; });
}

// Covers all three kinds of listener and any claim on the current touch. The node pointer is only
// compared, not followed.
void EventDispatcher::removeListenersFor(Node* node) {
    std::erase_if(bindings_, [&](const Binding& b) { return b.node == node; });
    std::erase_if(claimers_, [&](const Binding& b) { return b.node == node; });
    std::erase_if(keyBindings_, [&](const KeyBinding& b) { return b.node == node; });
    std::erase_if(zoomBindings_, [&](const ZoomBinding& b) { return b.node == node; });
}

// Counts bindings, disabled ones and those of nodes off the stage included.
size_t EventDispatcher::listenerCount() const {
    return bindings_.size();
}

void EventDispatcher::addKeyListener(KeyListener* listener, Node* node) {
    if (!listener || !node) {
        return;
    }
    keyBindings_.push_back({listener, node});
}

void EventDispatcher::removeKeyListener(KeyListener* listener) {
    std::erase_if(keyBindings_, [&](const KeyBinding& b) { return b.listener.get() == listener; });
}

size_t EventDispatcher::keyListenerCount() const {
    return keyBindings_.size();
}

void EventDispatcher::addZoomListener(ZoomListener* listener, Node* node) {
    if (!listener || !node) {
        return;
    }
    zoomBindings_.push_back({listener, node});
}

void EventDispatcher::removeZoomListener(ZoomListener* listener) {
    std::erase_if(zoomBindings_,
                  [&](const ZoomBinding& b) { return b.listener.get() == listener; });
}

size_t EventDispatcher::zoomListenerCount() const {
    return zoomBindings_.size();
}

// Compares both listener and node, because one listener may be bound to several nodes and only one
// of those bindings may have been removed.
bool EventDispatcher::isBound(const Binding& binding) const {
    return std::any_of(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
        return b.listener == binding.listener && b.node == binding.node;
    });
}

namespace {

// Numbers the nodes of a subtree in drawing order.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    // Children with a negative z order lie behind their parent, the rest in front. With children
    // at -1, 0 and 2, the first gets 0, the parent 1 and the others 2 and 3. The first loop stops
    // at the first non-negative child, so the children must be sorted by z order.
    const auto& children = node->children();
    size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i) {
        numberInDrawOrder(children[i], order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i) {
        numberInDrawOrder(children[i], order, next);
    }
}

// The enabled bindings whose node is on the stage under `root`, the node
// drawn last first; listeners of one node in the order they were added.
template <class BindingType>
std::vector<BindingType> inDrawOrder(Node* root, const std::vector<BindingType>& bindings) {
    std::unordered_map<const Node*, int> order;
    int next = 0;
    // Without a root no node gets a number, so the result is empty and the event reaches nobody.
    if (root) {
        numberInDrawOrder(root, order, next);
    }
    std::vector<std::pair<int, BindingType>> ranked;
    for (const BindingType& b : bindings) {
        auto it = order.find(b.node);
        // The lookup comes first: a node not found under the root is not dereferenced.
        if (it != order.end() && b.node->isRunning() && b.listener->isEnabled()) {
            ranked.emplace_back(it->second, b);
        }
    }
    // Stability matters here: bindings of the same node have equal ranks and must keep the order
    // in which they were added.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& l, const auto& r) { return l.first > r.first; });
    std::vector<BindingType> result;
    result.reserve(ranked.size());
    for (auto& [rank, b] : ranked)
        result.push_back(b);
    return result;
}

}  // namespace

std::vector<EventDispatcher::Binding> EventDispatcher::drawOrdered(Node* root) const {
    return inDrawOrder(root, bindings_);
}

namespace {

// Offers an event to the bindings under `root`, the node drawn last first, calling `use` on
// each listener still bound until one uses it; returns whether one did.
template <class BindingType, class Use>
bool offerUntilUsed(Node* root, const std::vector<BindingType>& bindings, Use use) {
    // Walks a sorted copy while `bindings` stays the live list. Removals made by a callback are
    // thus seen by the check below, and listeners added by one wait for the next event. The copy
    // also keeps each listener alive through its own call.
    for (const BindingType& b : inDrawOrder(root, bindings)) {
        // An earlier callback may have removed this listener or its node.
        const bool bound = std::any_of(bindings.begin(), bindings.end(), [&](const BindingType& k) {
            return k.listener == b.listener && k.node == b.node;
        });
        if (!bound) {
            continue;
        }
        // The callback may remove the node from its parent; this reference keeps it from being
        // destroyed halfway through.
        RefPtr<Node> keep(b.node);
        if (use(*b.listener)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool EventDispatcher::keyPressed(Node* root, const KeyPress& press) {
    // A listener with no callback set counts as not having used the press, so the next one is
    // asked.
    return offerUntilUsed(root, keyBindings_, [&](KeyListener& listener) {
        return listener.onKeyPressed && listener.onKeyPressed(press);
    });
}

bool EventDispatcher::zoomed(Node* root, const ZoomGesture& gesture) {
    return offerUntilUsed(root, zoomBindings_, [&](ZoomListener& listener) {
        return listener.onZoom && listener.onZoom(gesture);
    });
}

void EventDispatcher::touchBegan(Node* root, Vec2 location, float designHeight) {
    // One touch is tracked at a time. A new one first cancels the old, so that its claimers get
    // their closing callback before the claims are cleared.
    if (touch_) {
        touchCancelled();
    }
    touch_ = std::make_unique<Touch>(0, location, designHeight);
    claimers_.clear();
    for (Binding& b : drawOrdered(root)) {
        // An earlier callback may have removed this listener or its node.
        if (!isBound(b) || !b.listener->onTouchBegan) {
            continue;
        }
        RefPtr<Node> keep(b.node);
        // Returning true claims the touch; swallowing takes effect only for a claimer. If A claims
        // without swallowing and B below it claims and swallows, both follow the touch and C,
        // lower still, is not asked.
        if (b.listener->onTouchBegan(touch_.get())) {
            claimers_.push_back(b);
            if (b.listener->swallowsTouches()) {
                break;
            }
        }
        if (!touch_) {
            return;  // the touch was cancelled from inside a callback
        }
    }
}

void EventDispatcher::touchMoved(Vec2 location) {
    if (!touch_) {
        return;
    }
    touch_->moveTo(location);
    // Copied because a callback may remove listeners, which erases from claimers_ during the loop.
    auto claimers = claimers_;
    for (Binding& b : claimers) {
        if (!isBound(b))
            continue;
        RefPtr<Node> keep(b.node);
        if (b.listener->onTouchMoved) {
            b.listener->onTouchMoved(touch_.get());
        }
        // A callback ended or cancelled the touch; finishTouch has already told the claimers, so
        // no more moves may follow.
        if (!touch_)
            return;
    }
}

void EventDispatcher::touchEnded(Vec2 location) {
    finishTouch(false, location);
}

// Passes the touch's own last location, so cancelling does not register as a movement.
void EventDispatcher::touchCancelled() {
    if (touch_)
        finishTouch(true, touch_->location());
}

void EventDispatcher::finishTouch(bool cancelled, Vec2 location) {
    if (!touch_) {
        return;
    }
    // Taken out of the member before any callback runs: a nested end or cancel then finds no touch
    // and does nothing, and a callback can begin a new touch without disturbing this one.
    std::unique_ptr<Touch> touch = std::move(touch_);
    if (location != touch->location()) {
        touch->moveTo(location);
    }
    auto claimers = std::move(claimers_);
    // A moved-from vector has no guaranteed content; clearing it makes sure that no old claim
    // carries over.
    claimers_.clear();
    for (Binding& b : claimers) {
        if (!isBound(b))
            continue;
        RefPtr<Node> keep(b.node);
        // Each remaining claimer gets exactly one of the two closing callbacks. The local touch
        // stays valid for the whole loop, even if a callback starts another.
        auto& handler = cancelled ? b.listener->onTouchCancelled : b.listener->onTouchEnded;
        if (handler) {
            handler(touch.get());
        }
    }
}

// Drops a touch in progress silently: its claimers get no cancel callback. Loops already under way
// find their bindings gone and skip the remaining listeners.
void EventDispatcher::clear() {
    touch_.reset();
    claimers_.clear();
    bindings_.clear();
    keyBindings_.clear();
    zoomBindings_.clear();
}

}  // namespace engine
