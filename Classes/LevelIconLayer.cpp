/*
 * Builds the menu icons for levels and categories and animates them while they are pressed. Each
 * builder starts from an item that has no pictures of its own and hangs sprites on it as children,
 * so the content size has to be set by hand; the lock mark and the stars are then placed from that
 * size. Presses scale the item around the base scale recorded in onEnter. A tap ends in two steps:
 * activate sets a timer, and postponedActivate runs the callback.
 */
#include "LevelIconLayer.h"

#include "engine/action/EaseElasticOut.h"
#include "engine/action/ScaleTo.h"
#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"

namespace {

const char* const kActivationKey = "LevelIconLayer.postponedActivate";
constexpr uint8_t kLockOpacity = 196;
constexpr float kLockMarkScale = 1.25f;

}  // namespace

LevelIconLayer::~LevelIconLayer() = default;

LevelIconLayer* LevelIconLayer::createEmpty(Callback callback) {
    return engine::create<LevelIconLayer>(&LevelIconLayer::initWithNodes, nullptr, nullptr, nullptr,
                                          std::move(callback));
}

LevelIconLayer* LevelIconLayer::createLevelIcon(Callback callback, const Level& level) {
    LevelIconLayer* icon = createEmpty(std::move(callback));
    if (!icon)
        return nullptr;
    icon->level = level;
    engine::Sprite* picture = engine::Sprite::create(level.levelIcon);
    const engine::Size size = picture->contentSize();
    picture->setPosition(size.width / 2, size.height / 2);
    // The item has no picture node to take a box from, so the sprite's size becomes the box. The
    // sprite's centre lies at half that size, which makes the two coincide.
    icon->setContentSize(size);
    icon->addChild(picture, 0);
    return icon;
}

LevelIconLayer* LevelIconLayer::createLockedLevelIcon(Callback callback, const Level& level) {
    LevelIconLayer* icon = createEmpty(std::move(callback));
    if (!icon)
        return nullptr;
    icon->level = level;
    engine::Sprite* picture = engine::Sprite::create(level.levelIcon);
    engine::Sprite* lock = engine::Sprite::create("lock.png");
    lock->setOpacity(kLockOpacity);
    const engine::Size size = picture->contentSize();
    const engine::Vec2 place(size.width / 2 * 0.25f, size.height * 1.1f);
    picture->setPosition(place);
    lock->setPosition(place);
    icon->setContentSize(engine::Size(size.width * 0.25f, size.height * 0.25f));
    icon->addChild(picture, 0);
    if (level.locked)
        icon->addChild(lock, 0);
    return icon;
}

LevelIconLayer* LevelIconLayer::createCategoryIcon(Callback callback, const Category& category) {
    LevelIconLayer* icon = createEmpty(std::move(callback));
    if (!icon)
        return nullptr;
    engine::Sprite* picture = engine::Sprite::create(category.backgroundImage);
    picture->setScale(0.75f);
    const engine::Size size = picture->contentSize();
    picture->setPosition(size.width / 2 * 0.25f, size.height * 0.6f / 4);
    icon->setContentSize(engine::Size(size.width * 0.25f, size.height * 0.25f));
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    icon->setPosition(0, 0);
    icon->addChild(picture, 0);
    return icon;
}

// Tints the children present at the time of the call and adds the lock afterwards, so the lock
// keeps its own colours. Call it before showStars for the same reason, and after the content size
// is set.
void LevelIconLayer::showLockMark() {
    // The picture dims, so that the lock stands out on it.
    for (engine::Node* child : children())
        child->setColor(engine::Color3B{140, 140, 150});
    engine::Sprite* lock = engine::Sprite::create("lock.png");
    lock->setScale(kLockMarkScale);
    lock->setPosition(contentSize().width / 2, contentSize().height * 0.55f);
    addChild(lock, 1, kLockMarkTag);
}

void LevelIconLayer::showStars(int stars) {
    // Zero or less adds no row at all, not a row of empty stars.
    if (stars <= 0)
        return;
    auto* row = engine::Node::create();
    constexpr float kStarSpacing = 52;
    for (int i = 0; i < kMostStars; ++i) {
        engine::Sprite* star = engine::Sprite::create(i < stars ? "star.png" : "star_empty.png");
        // Centres the row on its own origin: with three stars the offsets are -52, 0 and 52.
        star->setPosition((i - (kMostStars - 1) / 2.0f) * kStarSpacing, 0);
        row->addChild(star);
    }
    // Astride the picture's upper frame, clear of the name plate at its foot.
    row->setPosition(contentSize().width / 2, contentSize().height * 0.95f);
    addChild(row, 1, kStarsTag);
}

void LevelIconLayer::onEnter() {
    ImageMenuItem::onEnter();
    baseScaleX = scaleX();
    baseScaleY = scaleY();
}

void LevelIconLayer::onExit() {
    stopAllActions();
    ImageMenuItem::onExit();
}

// The target is absolute, so quick repeated presses do not add up. With a base scale of 0.75 a
// press aims at 0.6 and a release at 0.75 again.
void LevelIconLayer::scaleTowards(float factor) {
    runAction(engine::EaseElasticOut::create(
        engine::ScaleTo::create(kPressSeconds, baseScaleX * factor, baseScaleY * factor)));
}

void LevelIconLayer::selected() {
    ImageMenuItem::selected();
    scaleTowards(kPressedScale);
}

void LevelIconLayer::unselected() {
    ImageMenuItem::unselected();
    scaleTowards(1.0f);
}

void LevelIconLayer::activate() {
    scheduleOnce([this](float elapsed) { postponedActivate(elapsed); }, kActivationDelay,
                 kActivationKey);
}

void LevelIconLayer::postponedActivate(float) {
    // Names the base class on purpose: calling activate() here would only start another delay and
    // never reach the callback.
    ImageMenuItem::activate();
}
