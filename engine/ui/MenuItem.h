#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {

// A node a Menu can press: an enabled flag, a selected (highlighted) state and
// a callback that receives the item as its sender. Placed by its anchor point,
// (0.5, 0.5). The menu drives the three virtuals; subclasses may override them
// and call the base versions to keep the state.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(Callback callback);

    bool init() override;
    bool initWithCallback(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // The classic target + handler form: `handler` is called on `target`
    // (not retained) with the item as sender.
    template <class Target>
    void setCallback(Target* target, void (Target::*handler)(Ref*)) {
        setCallback([target, handler](Ref* sender) { (target->*handler)(sender); });
    }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    // A touch has begun on the item or slid onto it. Notes the item's scale,
    // which rect() keeps until the item is unselected.
    virtual void selected();
    // The touch has left the item, was cancelled, or ends on it.
    virtual void unselected();
    // The touch ended on the item: calls the callback when the item is
    // enabled. The callback may remove or destroy the item or its menu.
    virtual void activate();

    // The hit area in the parent's space: the bounding box, at the scale the
    // item had when it was selected while it is selected, so an item that
    // shrinks or grows under the finger neither drops nor gains a touch.
    virtual Rect rect() const;

protected:
    MenuItem() = default;
    friend class Creation;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    // The scale when selected() was called, while selected.
    float selectedScaleX_ = 1;
    float selectedScaleY_ = 1;
};

}  // namespace engine
