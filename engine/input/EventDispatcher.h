#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Node;
class Touch;
class TouchListener;

// Delivers touches to listeners bound to nodes, by scene-graph priority: the
// listener whose node is drawn later (on top) is offered a touch first. Only
// listeners whose node is on the stage take part. One touch at a time.
class EventDispatcher final {
public:
    EventDispatcher();
    ~EventDispatcher();

    // Binds `listener` (retained) to `node`; a node may have several.
    void addListener(TouchListener* listener, Node* node);
    void removeListener(TouchListener* listener);
    void removeListenersFor(Node* node);
    size_t listenerCount() const;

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
    std::vector<Binding> drawOrdered(Node* root) const;
    void finishTouch(bool cancelled, Vec2 location);
    bool isBound(const Binding& binding) const;

    std::vector<Binding> bindings_;
    std::vector<Binding> claimers_;
    std::unique_ptr<Touch> touch_;
};

}  // namespace engine
