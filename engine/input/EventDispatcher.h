#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class KeyListener;
class KeyPress;
class Node;
class Touch;
class TouchListener;
class ZoomListener;
struct ZoomGesture;

// Delivers touches to listeners bound to nodes, by scene-graph priority: the
// listener whose node is drawn later (on top) is offered a touch first. Only
// listeners whose node is on the stage take part. One touch at a time.
// Key presses and zoom gestures go the same way, to key and zoom listeners, until one uses
// the press or the gesture.
class EventDispatcher final {
public:
    EventDispatcher();
    ~EventDispatcher();

    // Binds `listener` (retained) to `node`; a node may have several.
    void addListener(TouchListener* listener, Node* node);
    void removeListener(TouchListener* listener);
    // Removes the node's touch, key and zoom listeners.
    void removeListenersFor(Node* node);
    size_t listenerCount() const;

    // Binds a key listener (retained) to `node`; a node may have several.
    void addKeyListener(KeyListener* listener, Node* node);
    void removeKeyListener(KeyListener* listener);
    size_t keyListenerCount() const;
    // Offers `press` to the key listeners under `root`, the node drawn last
    // first, until one uses it; returns whether one did.
    bool keyPressed(Node* root, const KeyPress& press);

    // Binds a zoom listener (retained) to `node`; a node may have several.
    void addZoomListener(ZoomListener* listener, Node* node);
    void removeZoomListener(ZoomListener* listener);
    size_t zoomListenerCount() const;
    // Offers `gesture` to the zoom listeners under `root`, the node drawn last
    // first, until one uses it; returns whether one did.
    bool zoomed(Node* root, const ZoomGesture& gesture);

    // The touch phases, with locations in design units. `root` is the node
    // whose subtree defines the drawing order (the running scene).
    void touchBegan(Node* root, Vec2 location, float designHeight);
    void touchMoved(Vec2 location);
    void touchEnded(Vec2 location);
    // Ends the current touch without a result (cancelled).
    void touchCancelled();

    bool hasActiveTouch() const { return touch_ != nullptr; }
    void clear();

private:
    struct Binding;
    struct KeyBinding;
    struct ZoomBinding;
    std::vector<Binding> drawOrdered(Node* root) const;
    void finishTouch(bool cancelled, Vec2 location);
    bool isBound(const Binding& binding) const;

    std::vector<Binding> bindings_;
    std::vector<Binding> claimers_;
    std::vector<KeyBinding> keyBindings_;
    std::vector<ZoomBinding> zoomBindings_;
    std::unique_ptr<Touch> touch_;
};

}  // namespace engine
