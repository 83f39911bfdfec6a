/*
 * Shows one picture and moves on by itself: init places the picture and starts a timed sequence,
 * whose last step calls GameManager for the advertisement and replaces this scene with the main
 * menu.
 */
#include "SplashScreen.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/fx/FadeTransition.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/Stage.h"
#include "GameManager.h"
#include "MainMenuScene.h"
#include "Utils.h"

engine::Scene* SplashScreen::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (SplashScreen* layer = create())
        scene->addChild(layer);
    return scene;
}

SplashScreen* SplashScreen::create() {
    return engine::create<SplashScreen>(&SplashScreen::init);
}

bool SplashScreen::init() {
    if (!Layer::init())
        return false;
    engine::Stage* stage = engine::Stage::instance();
    const engine::Size visible = stage->visibleSize();
    const engine::Vec2 origin = stage->visibleOrigin();
    engine::Sprite* splash = engine::Sprite::create("SplashScreen.jpg");
    // This also stores the picture's two scale factors in Utils, where getScale and
    // getArtScaleFactor read them.
    Utils::scaleSprite(splash);
    // The visible area need not start at 0, so its origin is added: 960 wide from x = 20 has its
    // middle at 500.
    splash->setPosition(visible.width / 2 + origin.x, visible.height / 2 + origin.y);
    addChild(splash, 0);

    runAction(engine::Sequence::create({
        engine::DelayTime::create(kStillSeconds),
        engine::CallFunc::create([] {
            GameManager::instance()->showAds();
            // The main menu is built here and not in init, so its own timing starts after the
            // wait.
            engine::Stage::instance()->replaceScene(
                engine::FadeTransition::create(kFadeSeconds, MainMenuScene::createScene()));
        }),
    }));
    return true;
}

void SplashScreen::menuCloseCallback(engine::Ref*) {
    engine::Stage::instance()->end();
}
