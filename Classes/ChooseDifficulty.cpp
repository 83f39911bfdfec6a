/*
 * Shows the easy or hard choice and passes the answer on to the mode screen through GameManager.
 * Both buttons end in choose, which stores the difficulty and the divisor and starts the scene
 * change. The layout is a static method working on a given layer, so another screen can reuse it
 * with its own picture and buttons.
 */
#include "ChooseDifficulty.h"

#include "engine/base/Create.h"
#include "engine/fx/TileFadeTransition.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/Stage.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "GameManager.h"
#include "ModeSelection.h"
#include "Utils.h"

engine::Scene* ChooseDifficulty::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (ChooseDifficulty* layer = create())
        scene->addChild(layer);
    return scene;
}

ChooseDifficulty* ChooseDifficulty::create() {
    return engine::create<ChooseDifficulty>(&ChooseDifficulty::init);
}

bool ChooseDifficulty::init() {
    if (!Layer::init())
        return false;
    // The handlers capture this layer by pointer; the buttons that hold them sit in a menu that is
    // a child of the same layer.
    layOutChoiceDialog(this, "ChooseDifficulty.jpg",
                       {"easy.png", "easy1.png", [this](engine::Ref* s) { easy(s); }},
                       {"hard.png", "hard1.png", [this](engine::Ref* s) { hard(s); }});
    return true;
}

void ChooseDifficulty::layOutChoiceDialog(engine::Layer* layer, const std::string& dialogPicture,
                                          const Choice& first, const Choice& second) {
    const engine::Size window = Utils::windowSize();
    auto* dialog = engine::Sprite::create(dialogPicture);
    const engine::Size d = dialog->contentSize();
    // For a 960 by 640 window and a 600 by 400 dialog the offset is (180, 120). The dialog's
    // centre at (300, 200) in the layer then falls on (480, 320), the middle of the window.
    const engine::Vec2 offset(window.width / 2 - d.width / 2, window.height / 2 - d.height / 2);
    dialog->setPosition(d.width / 2, d.height / 2);
    layer->setPosition(offset);

    // A level must have been selected before this runs, since its background name is read here.
    auto* background =
        engine::Sprite::create(GameManager::instance()->GetSelectedLevel().backgroundName);
    Utils::scaleSprite(background);
    // The offset is taken off again because the layer itself has been moved by it; without this
    // the background would sit off centre.
    background->setPosition(window.width / 2 - offset.x, window.height / 2 - offset.y);
    layer->addChild(background, -1);
    layer->addChild(dialog, 0);

    auto* firstButton = engine::ImageMenuItem::create(first.normal, first.pressed, first.callback);
    // The first button's width spaces both buttons. With two buttons 150 wide, the centres lie 100
    // to each side of the middle, which leaves a gap of 50 between them.
    const float b = firstButton->contentSize().width;
    firstButton->setPosition(d.width / 2 - b / 1.5f, d.height * 0.45f);
    auto* secondButton =
        engine::ImageMenuItem::create(second.normal, second.pressed, second.callback);
    secondButton->setPosition(d.width / 2 + b / 1.5f, d.height * 0.45f);
    auto* menu = engine::Menu::create({firstButton, secondButton});
    menu->setPosition(0, 0);
    layer->addChild(menu, 1);
}

void ChooseDifficulty::easy(engine::Ref*) {
    choose(0, 1.0f);
}

void ChooseDifficulty::hard(engine::Ref*) {
    choose(1, 2.0f);
}

void ChooseDifficulty::choose(int difficulty, float findDivisor) {
    GameManager* gm = GameManager::instance();
    // Set before ModeSelection::createScene runs below, so the mode screen is built with the new
    // difficulty in place.
    gm->difficulty = difficulty;
    engine::Stage::instance()->replaceScene(
        engine::TileFadeTransition::create(1.0f, ModeSelection::createScene()));
    // The mode screen does not read the divisor, so setting it afterwards is safe.
    gm->findDivisor = findDivisor;
    engine::AudioEngine::instance().playEffect("Click.mp3", false, 1.0, 0.0, 1.0);
}
