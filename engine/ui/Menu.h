#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {

class MenuItem;
class Touch;
class TouchListener;

// A layer that holds menu items as children and presses them with one touch.
// Placed by its lower-left corner, the size of the window; cascades its
// opacity to the items.
//
// A touch is claimed, and swallowed, when it begins on an enabled, visible
// item while the menu is enabled and it and all its ancestors are visible.
// That item is selected; the highlight then follows the finger from item to
// item (none while the finger is off all items). When the touch ends the
// highlighted item is unselected and the item under the finger is activated;
// a cancelled touch only unselects. Items are hit-tested topmost first, by
// their rect() in the menu's space. Callbacks may remove items or the menu.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItems(const std::vector<MenuItem*>& items);

    bool init() override;
    bool initWithItems(const std::vector<MenuItem*>& items);

    // A disabled menu claims no touch; a touch it holds already goes on.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The enabled, visible item under `touch`, topmost first, or null.
    MenuItem* itemForTouch(const Touch* touch) const;
    // The item the current touch highlights, or null.
    MenuItem* highlightedItem() const { return highlighted_.get(); }

    void onExit() override;

protected:
    Menu() = default;
    friend class Creation;

private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);
    // Unselects the highlighted item, if any, and forgets it.
    void dropHighlight();

    RefPtr<MenuItem> highlighted_;
    bool enabled_ = true;
    bool tracking_ = false;
};

}  // namespace engine
