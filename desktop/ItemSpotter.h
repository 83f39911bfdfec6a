#pragma once

#include <cstddef>
#include <optional>

#include "engine/base/Geometry.h"

class GameScene;
class Item;

namespace engine {
class ScrollView;
}

// What a player sees of the running play: where an entry of the find list is
// drawn, whether a point of it can be tapped (inside the picture's view, on the
// screen and under no control of the heads-up layer), and the drag that brings
// an entry towards the middle of the view. The `find` script command and the
// autoplay both go through it; they only differ in how they run the touches.
class ItemSpotter final {
public:
    // How many drags a player makes towards one item before giving up on it.
    static constexpr int kMaxDrags = 6;
    // A drag that slow leaves the picture where the finger left it (no glide to speak of).
    static constexpr double kDragSeconds = 0.5;

    struct Drag {
        engine::Vec2 from;
        engine::Vec2 to;
    };

    // The spotter of the running play, or nullopt when no play is on the stage.
    static std::optional<ItemSpotter> ofRunningPlay();

    GameScene& playLayer() const { return *layer_; }
    engine::ScrollView& scrollView() const;

    // Entry `index` of the find list, or null past its end.
    static Item* entry(size_t index);
    // Where the item is drawn now: the centre of its picture, in design units.
    static engine::Vec2 drawnCentre(const Item& item);

    // True when `point` shows the picture: inside its view, off the heads-up bar and on the screen.
    bool isInView(engine::Vec2 point) const;
    // True when a button of the heads-up layer (or of its dialogs) takes a tap at `point`.
    bool isUnderAButton(engine::Vec2 point) const;
    // A point a tap on the picture reaches: in view and under no button.
    bool isTappable(engine::Vec2 point) const;
    // Where a player taps the item: its centre, or another point of its box
    // when a button lies over the centre. Nullopt when the centre is out of
    // view (the picture needs a drag first) or the item is all under buttons.
    std::optional<engine::Vec2> tapPoint(const Item& item) const;
    // True when a tap at `point` lands on the box of some item of the picture.
    bool isOnAnItem(engine::Vec2 point) const;
    // A slow drag from the middle of the view that moves the picture so that
    // the item comes towards the middle (the scroll range may stop it short).
    Drag dragTowards(const Item& item) const;
    // True while the picture still moves after a drag (glide or animated offset).
    bool isMoving() const;

private:
    explicit ItemSpotter(GameScene* layer) : layer_(layer) {}
    GameScene* layer_;
};
