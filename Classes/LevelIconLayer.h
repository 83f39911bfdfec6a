#pragma once

#include <string>

#include "Category.h"
#include "engine/base/Create.h"
#include "engine/ui/ImageMenuItem.h"
#include "Level.h"

// The menu item that stands for one level (or one category) in a paged grid.
// It shows its picture through child sprites, shrinks with an elastic bounce
// while pressed, springs back on release and fires its callback 0.1 s after
// the tap, with itself as the sender. Each icon carries a full copy of its level.
class LevelIconLayer : public engine::ImageMenuItem {
public:
    static constexpr float kPressSeconds = 0.4f;
    static constexpr float kPressedScale = 0.8f;
    static constexpr float kActivationDelay = 0.1f;

    // The level icon: the level's `levelIcon` picture covering the item's box.
    // A locked level looks like an open one.
    template <class Target>
    static LevelIconLayer* create(Target* target, void (Target::*handler)(engine::Ref*),
                                  const Level& level) {
        return createLevelIcon(bind(target, handler), level);
    }
    // The level icon with a lock mark ("lock.png" at opacity 196 over locked
    // levels) and a box a quarter of the picture's size. The three nodes are ignored.
    template <class Target>
    static LevelIconLayer* create(engine::Node* normal, engine::Node* selected,
                                  engine::Node* disabled, Target* target,
                                  void (Target::*handler)(engine::Ref*), const Level& level) {
        return createLockedLevelIcon(bind(target, handler), level);
    }
    // The category icon: the category's `backgroundImage` at scale 0.75; its
    // `level` stays a default record.
    template <class Target>
    static LevelIconLayer* create(Target* target, void (Target::*handler)(engine::Ref*),
                                  const Category& category) {
        return createCategoryIcon(bind(target, handler), category);
    }

    ~LevelIconLayer() override;

    static constexpr int kLockMarkTag = 31;
    static constexpr int kStarsTag = 32;
    static constexpr int kMostStars = 3;
    // Dims the icon's picture and puts "lock.png" over its middle.
    void showLockMark();
    // Puts a row of kMostStars stars along the top of the icon's picture, the first `stars`
    // of them lit ("star.png", the others "star_empty.png"); 0 shows none.
    void showStars(int stars);

    // Replaces the icon's level with a copy of `newLevel`.
    void SetLevel(const Level& newLevel) { level = newLevel; }

    // Records the scale it enters with as its base scale.
    void onEnter() override;
    // Stops its scale actions where they are.
    void onExit() override;
    // Runs the callback 0.1 s later instead of now.
    void activate() override;
    // Shrinks to 0.8 of the base scale, with an elastic ease.
    void selected() override;
    // Springs back to the base scale, with an elastic ease.
    void unselected() override;
    // The plain activation: calls the callback with this item as sender.
    virtual void postponedActivate(float elapsed);

    Level level;
    float baseScaleX = 0;
    float baseScaleY = 0;

protected:
    LevelIconLayer() = default;
    friend class engine::Creation;

private:
    template <class Target>
    static Callback bind(Target* target, void (Target::*handler)(engine::Ref*)) {
        return [target, handler](engine::Ref* sender) { (target->*handler)(sender); };
    }
    static LevelIconLayer* createLevelIcon(Callback callback, const Level& level);
    static LevelIconLayer* createLockedLevelIcon(Callback callback, const Level& level);
    static LevelIconLayer* createCategoryIcon(Callback callback, const Category& category);
    // An initialised, autoreleased icon without pictures, or null.
    static LevelIconLayer* createEmpty(Callback callback);
    void scaleTowards(float factor);
};
