#pragma once

#include <functional>
#include <type_traits>

#include "engine/base/Ref.h"

namespace engine {

class Node;
class Touch;

// Receives one touch at a time for a node. onTouchBegan returns whether the
// listener claims the touch; only a claiming listener hears its moves and
// its end. A claiming listener that swallows hides the touch from the
// listeners behind it.
class TouchListener final : public Ref {
public:
    // A node's touch handlers, members of T; a null one is not called.
    template <class T>
    struct Handlers {
        bool (T::*began)(Touch*) = nullptr;
        void (T::*moved)(Touch*) = nullptr;
        void (T::*ended)(Touch*) = nullptr;
        void (T::*cancelled)(Touch*) = nullptr;
    };

    static TouchListener* create();

    // Makes a listener that calls `handlers` on `node`, swallowing its touches when `swallow`,
    // and adds it to the stage's dispatcher for `node`, which removes it when the node goes.
    template <class T>
    static TouchListener* listenFor(T* node, const std::type_identity_t<Handlers<T>>& handlers,
                                    bool swallow);

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool swallowsTouches() const { return swallow_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    TouchListener() = default;
    friend class Creation;
    void addFor(Node* node);

    bool swallow_ = false;
    bool enabled_ = true;
};

template <class T>
TouchListener* TouchListener::listenFor(T* node, const std::type_identity_t<Handlers<T>>& handlers,
                                        bool swallow) {
    TouchListener* listener = create();
    listener->setSwallowTouches(swallow);
    if (handlers.began)
        listener->onTouchBegan = [node, f = handlers.began](Touch* t) { return (node->*f)(t); };
    if (handlers.moved)
        listener->onTouchMoved = [node, f = handlers.moved](Touch* t) { (node->*f)(t); };
    if (handlers.ended)
        listener->onTouchEnded = [node, f = handlers.ended](Touch* t) { (node->*f)(t); };
    if (handlers.cancelled)
        listener->onTouchCancelled = [node, f = handlers.cancelled](Touch* t) { (node->*f)(t); };
    listener->addFor(node);
    return listener;
}

}  // namespace engine
