/*
 * Runs one play of a level: it loads the items, shows the picture in a view that pans and zooms,
 * judges taps and ends the play. A tap goes through onTouchEnded to foundItem or wrongTap, with
 * scrolldetected telling a drag from a tap. GameManager holds the time and the find list, which
 * the heads-up layer shows and the once-a-second checkLevelEnd reads to decide when to switch to
 * the level end.
 */
#include "GameScene.h"

#include <algorithm>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ShrinkGrowTransition.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/input/ZoomListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/Stage.h"
#include "engine/ui/ScrollView.h"
#include "GameManager.h"
#include "HudLayer.h"
#include "Item.h"
#include "LevelEndScene.h"
#include "LevelSelectionScene.h"
#include "PictureZoom.h"
#include "Utils.h"

int GameScene::scrolldetected = 0;

namespace {
constexpr float kHudHeight = PictureZoom::kHudHeight;
}  // namespace

// The layer is made before the heads-up layer, whose init reads the item count and find list that
// GameScene::init loads. The two are then linked both ways: the heads-up buttons use gameScene and
// its scrollView without a null check, so both must be set before the scene runs.
engine::Scene* GameScene::createScene() {
    GameScene* layer = GameScene::create();
    if (!layer)
        return LevelSelectionScene::createSceneWithNotice(kRefusedText);
    engine::Scene* scene = engine::Scene::create();
    scene->setName("GameScene");
    HudLayer* hud = HudLayer::create();
    if (!hud)
        return scene;
    const engine::Size window = Utils::windowSize();
    auto* view = engine::ScrollView::create(engine::Size(window.width, window.height - kHudHeight));
    view->setDirection(engine::ScrollView::Direction::Both);
    view->setPosition(0, kHudHeight);
    view->setBounceable(false);
    view->setZoomScale(2.0f);
    view->setDelegate(layer);
    hud->gameScene = layer;
    layer->scrollView = view;
    layer->hudLayer = hud;
    view->addChild(layer);
    scene->addChild(view);
    // Clamped to the view's zoom limits; it still reports a zoom and a scroll,
    // so the play starts with the scroll flag set.
    view->setZoomScale(2.0f);
    scene->addChild(hud);
    // After a second the picture slides down by the bar's height and back up over 3.5 s; the two
    // moves cancel, so the layer ends where it began.
    layer->runAction(
        engine::Sequence::create({engine::DelayTime::create(1.0f),
                                  engine::MoveBy::create(1.75f, engine::Vec2(0, -kHudHeight)),
                                  engine::MoveBy::create(1.75f, engine::Vec2(0, kHudHeight)),
                                  engine::CallFunc::create(nullptr)}));
    // checkLevelEnd ends a play on time only while this is false, so the true left by a play that
    // ran out must be cleared.
    GameManager::instance()->timeUp = false;
    return scene;
}

GameScene* GameScene::create() {
    return engine::create<GameScene>(&GameScene::init);
}

bool GameScene::init() {
    if (!Layer::init())
        return false;
    engine::Stage* stage = engine::Stage::instance();
    GameManager* gm = GameManager::instance();

    // Must run before GetSelectedLevel, which returns a copy: items loaded later would be missing
    // from it.
    gm->LoadLevelItems();
    const Level level = gm->GetSelectedLevel();
    if (level.itemList.empty()) {
        engine::Log::writef(
            "GameScene: the level \"%s\" has nothing to find (%s, %s); it is not played",
            level.levelName.c_str(), level.coordinatesFile.c_str(), level.findItemsFile.c_str());
        return false;
    }
    gm->StartPlayMusic();

    LevelPicture::addTo(this, level);
    for (Item* item : level.itemList)
        item->setBlendMode(engine::BlendMode::Normal);

    engine::Node* effects = engine::Node::create();
    effects->setTag(kEffectsTag);
    addChild(effects, 2);

    // Never swallows: the scroll view under it still pans the picture.
    auto* listener = engine::TouchListener::create();
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    listener->onTouchEnded = [this](engine::Touch* touch) { onTouchEnded(touch); };
    stage->eventDispatcher().addListener(listener, this);
    auto* zoomListener = engine::ZoomListener::create();
    zoomListener->onZoom = [this](const engine::ZoomGesture& gesture) { return onZoom(gesture); };
    stage->eventDispatcher().addZoomListener(zoomListener, this);

    schedule([this](float dt) { checkLevelEnd(dt); }, 1.0f, "checkLevelEnd");

    engine::Sprite* wrong = engine::Sprite::create("wrong.png");
    wrong->setTag(kWrongMarkTag);
    wrong->setVisible(false);
    addChild(wrong, 0);

    setAnchorPoint(engine::Vec2(0, 0));
    return true;
}

void GameScene::scrollViewDidScroll(engine::ScrollView*) {
    scrolldetected = 1;
}

void GameScene::scrollViewDidZoom(engine::ScrollView*) {}

// A find does not look at scrolldetected, so a drag that ends on a wanted item still finds it; the
// flag only spares a miss from the penalty.
void GameScene::onTouchEnded(engine::Touch* touch) {
    if (paused) {
        scrolldetected = 0;
        return;
    }
    const engine::Vec2 location = touch->location();
    if (!isOnPicture(touch->startLocation()) || !isOnPicture(location))
        return;
    GameManager* gm = GameManager::instance();
    // In child order; the first wanted item under the finger wins.
    bool onJustFound = false;
    const auto children = this->children();
    for (engine::Node* child : children) {
        const engine::Vec2 p = convertToNodeSpace(location);
        const int tag = child->tag();
        // The tag range keeps out the effects node (5394) and the wrong mark (8501), which are
        // children too.
        if (!child->boundingBox().containsPoint(p) || tag < kFirstItemTag || tag > kLastItemTag) {
            continue;
        }
        auto* item = dynamic_cast<Item*>(child);
        if (item && gm->RemoveItemFromList(item)) {
            foundItem(item, p);
            return;
        }
        // An item still growing or fading has left the find list; noting it here keeps a quick
        // second tap on it free. The walk goes on, since a wanted item may lie under the same
        // finger.
        onJustFound = onJustFound ||
                      std::find(justFound_.begin(), justFound_.end(), child) != justFound_.end();
    }
    const engine::Vec2 p = convertToNodeSpace(location);
    if (p.y > 0 && scrolldetected == 0 && !onJustFound)
        wrongTap(p);
    scrolldetected = 0;
}

bool GameScene::onZoom(const engine::ZoomGesture& gesture) {
    if (paused || switched_ || !scrollView)
        return false;
    const float scale = PictureZoom::zoom(*scrollView, gesture, Utils::windowSize());
    if (hudLayer)
        hudLayer->showZoomButtonFor(scale);
    return true;
}

bool GameScene::isOnPicture(engine::Vec2 worldPoint) const {
    return scrollView && scrollView->isInsideView(worldPoint) &&
           !(hudLayer && hudLayer->isOnTimerTab(worldPoint));
}

// Runs after RemoveItemFromList has changed the find list, so observers of ItemFound read the new
// count and words. The item stays a child for 0.455 + 0.7 + 0.25 = 1.405 s, and its pointer leaves
// justFound_ before the item is removed, so no stale pointer stays behind.
void GameScene::foundItem(Item* item, engine::Vec2 point) {
    justFound_.push_back(item);
    // The item is this layer's child: its actions stop before the layer goes.
    item->runAction(engine::Sequence::create(
        {engine::ScaleBy::create(0.455f, 1.411f), engine::FadeOut::create(0.7f),
         engine::ScaleBy::create(0.25f, 0.5f), engine::CallFunc::create([this, item] {
             std::erase(justFound_, item);
             item->removeFromParent(true);
         })}));
    GameManager::instance()->PlayCorrectSound();
    engine::NotificationCenter::instance().post("ItemFound", this);
    auto* sparkle = engine::ParticleSystem::create("starteffect.plist");
    sparkle->setScale(0.55f);
    sparkle->setPosition(point);
    childByTag(kEffectsTag)->addChild(sparkle);
}

void GameScene::wrongTap(engine::Vec2 point) {
    engine::Node* mark = childByTag(kWrongMarkTag);
    mark->setPosition(point);
    GameManager* gm = GameManager::instance();
    gm->PlayWrongSound();
    gm->GivePenelty();
    mark->setVisible(true);
    // ScaleTo sets absolute scales, so the one mark ends at 0.889 after each use; ScaleBy would
    // compound from tap to tap.
    mark->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.15f, 1.111f), engine::ScaleTo::create(0.15f, 0.889f),
         engine::CallFunc::create([mark] { mark->setVisible(false); })}));
}

void GameScene::checkLevelEnd(float) {
    if (paused || switched_)
        return;
    GameManager* gm = GameManager::instance();
    // The countdown shows 0 and then steps to -1, so time is up below zero, not at zero. If
    // nothing is left at the same check, switched_ keeps the second test from ending the play
    // again.
    if (gm->remainingTime < 0 && !gm->timeUp) {
        gm->timeUp = true;
        switchToLevelEnd();
    }
    if (!switched_ && gm->TotalItemsRemaining() <= 0)
        switchToLevelEnd();
}

void GameScene::switchToLevelEnd() {
    if (switched_)
        return;
    // Set before the scene change, so the level check, the zoom and the heads-up countdown stand
    // still during the transition.
    switched_ = true;
    engine::Stage::instance()->replaceScene(
        engine::ShrinkGrowTransition::create(1.0f, LevelEndScene::createScene()));
}
