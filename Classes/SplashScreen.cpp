#include "SplashScreen.h"

#include "NodeFactory.h"
#include "Utils.h"
#include "engine/Stage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

engine::Scene* SplashScreen::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (SplashScreen* layer = create()) scene->addChild(layer);
    return scene;
}

SplashScreen* SplashScreen::create() { return createInitialised<SplashScreen>(); }

bool SplashScreen::init() {
    if (!Layer::init()) return false;
    engine::Stage* stage = engine::Stage::instance();
    const engine::Size visible = stage->visibleSize();
    const engine::Vec2 origin = stage->visibleOrigin();
    engine::Sprite* splash = engine::Sprite::create("SplashScreen.jpg");
    Utils::scaleSprite(splash);
    splash->setPosition(visible.width / 2 + origin.x, visible.height / 2 + origin.y);
    addChild(splash, 0);
    return true;
}

void SplashScreen::menuCloseCallback(engine::Ref*) { engine::Stage::instance()->end(); }
