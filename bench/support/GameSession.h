#pragma once

// The real game booted headless on the project's resources, as the tests and
// the scripted desktop mode boot it, with helpers to start a play as the menus
// would and to fill its picture with items. One session at a time.

#include <memory>
#include <string>

#include "AppDelegate.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Window.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "engine/testing/Harness.h"
#include "engine/ui/ScrollView.h"
#include "engine/View.h"
#include "GameManager.h"
#include "GameScene.h"
#include "HudLayer.h"
#include "Item.h"
#include "tests/support/GameBoot.h"

namespace bench {

class GameSession final {
public:
    // Boots the game; with `window`, the view draws into it instead of the
    // harness's offscreen picture (of the size `options` give).
    explicit GameSession(std::unique_ptr<engine::Window> window = nullptr,
                         engine::Harness::Options options = engine::Harness::Options()) {
        harness_ = testsupport::GameBoot::boot(app_, resourceFolder(), options, std::move(window));
    }
    ~GameSession() { testsupport::GameBoot::shutDown(harness_); }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    static std::string resourceFolder() { return testsupport::GameBoot::projectResources(); }

    engine::Harness& harness() { return *harness_; }

    // Selects a level as the level selection, difficulty and mode screens
    // would (category and level numbered from 0).
    static void selectLevel(int category, int level, int difficulty, int mode) {
        GameManager* gm = GameManager::instance();
        gm->LoadCategoryListFromFile();
        gm->SetSelectedCategory(category);
        gm->SetSelectedLevelIndex(level);
        gm->difficulty = difficulty;
        gm->findDivisor = difficulty == 0 ? 1.0f : 2.0f;
        gm->mode = mode;
    }

    // Starts a play as --play does and runs one frame to put it on the stage.
    void startPlay(int category, int level, int difficulty, int mode) {
        selectLevel(category, level, difficulty, mode);
        engine::Stage::instance()->replaceScene(GameScene::createScene());
        harness_->runFrame();
    }

    // The play layer of the running play scene, or null.
    static GameScene* playLayer() {
        engine::Scene* scene = engine::Stage::instance()->runningScene();
        if (!scene || scene->children().empty())
            return nullptr;
        auto* view = dynamic_cast<engine::ScrollView*>(scene->children().front());
        if (!view)
            return nullptr;
        for (engine::Node* child : view->container()->children()) {
            if (auto* layer = dynamic_cast<GameScene*>(child))
                return layer;
        }
        return nullptr;
    }

    // Ends the intro pan at once (the picture back in its place).
    static void skipIntroPan() {
        GameScene* layer = playLayer();
        layer->stopAllActions();
        layer->setPosition(0, 0);
    }

    // Adds items until the picture holds `count`: copies of the level's own
    // items, spread over the picture, scaled and turned, overlapping, with
    // the item tags the play layer gives its items.
    static void fillWithItems(size_t count) {
        GameScene* layer = playLayer();
        const Level& level = GameManager::instance()->selectedLevel;
        const size_t own = level.itemList.size();
        for (size_t i = own; i < count && own > 0; ++i) {
            const Item* model = level.itemList[i % own];
            Item* item = Item::create(model->itemName, model->frameName, model->itemScale,
                                      model->itemAngle, model->listFrameName);
            item->setTag(GameScene::kFirstItemTag + static_cast<int>(i));
            item->setPosition(static_cast<float>((i * 389) % 900 + 30),
                              static_cast<float>((i * 157) % 480 + 20));
            item->setScale(0.5f + static_cast<float>(i % 7) * 0.1f);
            item->setRotation(static_cast<float>((i * 37) % 360));
            layer->addChild(item, 0);
        }
    }

    // A sparkle as a find makes, at `where` in the play layer; restart it to keep it running.
    static engine::ParticleSystem* addSparkle(engine::Vec2 where) {
        auto* sparkle = engine::ParticleSystem::create("starteffect.plist");
        sparkle->setRandomSeed(7);
        sparkle->setScale(0.55f);
        sparkle->setPosition(where);
        playLayer()->childByTag(GameScene::kEffectsTag)->addChild(sparkle);
        return sparkle;
    }

private:
    AppDelegate app_;
    std::unique_ptr<engine::Harness> harness_;
};

}  // namespace bench
