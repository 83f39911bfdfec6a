/*
 * Carries the player's choice into the play: each button's callback stores a mode number in the
 * shared GameManager and then replaces the running scene. ChooseDifficulty lays out the dialog on
 * this layer. Both buttons end in one method and differ only in the number they pass.
 */
#include "ModeSelection.h"

#include "ChooseDifficulty.h"
#include "engine/base/Create.h"
#include "engine/fx/TileFadeTransition.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/Stage.h"
#include "GameManager.h"
#include "GameScene.h"

engine::Scene* ModeSelection::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be made, the scene is still returned, only empty.
    if (ModeSelection* layer = create())
        scene->addChild(layer);
    return scene;
}

ModeSelection* ModeSelection::create() {
    return engine::create<ModeSelection>(&ModeSelection::init);
}

bool ModeSelection::init() {
    if (!Layer::init())
        return false;
    // The button lambdas capture this layer, so they must not run after it is gone.
    ChooseDifficulty::layOutChoiceDialog(
        this, "ChooseMode.jpg",
        {"picture.png", "picture1.png", [this](engine::Ref* s) { easy(s); }},
        {"word.png", "word1.png", [this](engine::Ref* s) { hard(s); }});
    return true;
}

void ModeSelection::easy(engine::Ref*) {
    play(0);
}

void ModeSelection::hard(engine::Ref*) {
    play(1);
}

void ModeSelection::play(int mode) {
    GameManager::instance()->mode = mode;
    engine::AudioEngine::instance().playEffect("Click.mp3", false, 1.0, 0.0, 1.0);
    engine::Stage::instance()->replaceScene(
        engine::TileFadeTransition::create(1.0f, GameScene::createScene()));
}
