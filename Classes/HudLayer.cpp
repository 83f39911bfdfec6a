/*
 * Draws the bar over the picture and runs the play's clock, hints, zoom buttons and pause dialogs.
 * init starts the time and the wrong-click count in GameManager; countdownTick lowers the time
 * once a second, and GameScene acts on it. Finds arrive as the "ItemFound" notification, on which
 * the count and the words are read afresh from GameManager. Pausing works through
 * gameScene->paused, which the countdown here and the touch, zoom and end checks of the play layer
 * obey.
 */
#include "HudLayer.h"

#include <cstdlib>

#include "engine/action/CallFunc.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/fx/CrossFadeTransition.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelFit.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/NotificationCenter.h"
#include "engine/Stage.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "GameManager.h"
#include "GameScene.h"
#include "Item.h"
#include "ItemListView.h"
#include "MainMenuScene.h"
#include "PictureZoom.h"
#include "Utils.h"

// Counts hints over all plays, as no new heads-up layer resets it; endOfHint uses whether it is
// odd or even.
int HudLayer::hintCounter = 0;

namespace {

// The word an item stands for in the list: its frame name without the "F-".
std::string wordOf(const Item* item) {
    // Drops the first two characters whatever they are: "F-Hat" gives "Hat", while a name of two
    // characters or fewer gives an empty word.
    return item->frameName.size() > 2 ? item->frameName.substr(2) : std::string();
}

// "itemslist.png" is opaque in its lower part and in a tab in its middle that
// holds the timer: 210 wide, from 38 to 4 below the picture's top edge.
constexpr float kTimerTabWidth = 210;
constexpr float kTimerTabBottom = 38;
constexpr float kTimerTabTop = 4;

}  // namespace

HudLayer* HudLayer::create() {
    return engine::create<HudLayer>(&HudLayer::init);
}

// Needs the level's items loaded already, because the counter and the words are filled from
// GameManager here. It also resets the time and the wrong clicks, so making this layer starts the
// clock of a new play.
bool HudLayer::init() {
    if (!Layer::init())
        return false;
    const engine::Vec2 origin = engine::Stage::instance()->visibleOrigin();
    const engine::Size window = Utils::windowSize();
    const float width = window.width;
    GameManager* gm = GameManager::instance();
    // The pictures drawn frame after frame come from one sheet, and so in one batch; without
    // the sheet they come from their own files.
    engine::Stage::instance()->spriteFrameCache().addSpriteFramesWithFile("hud.plist");

    hintItem = engine::ImageMenuItem::create("Hint.png", "Hint1.png", "HintD.png", this,
                                             &HudLayer::menuHintCallback);
    const engine::Size hint = hintItem->contentSize();
    // Dividing the width by 1.5 leaves a margin of a sixth of it: a button 90 wide has its centre
    // 60 from the edge, which leaves 15 clear.
    hintItem->setPosition(width - hint.width / 1.5f, origin.y + hint.height / 2);
    auto* pauseItem = engine::ImageMenuItem::create("PauseMenu.png", "PauseMenu1.png", this,
                                                    &HudLayer::pauseCallback);
    const engine::Size pause = pauseItem->contentSize();
    pauseItem->setPosition(pause.width / 1.5f, origin.y + pause.height / 2);
    hudMenu = engine::Menu::create({hintItem});
    hudMenu->addChild(pauseItem);
    hudMenu->setPosition(0, 0);
    addChild(hudMenu, 1);

    zoomInItem = engine::ImageMenuItem::create("ZoomIn.png", "ZoomIn.png", this, &HudLayer::zoomIn);
    zoomOutItem =
        engine::ImageMenuItem::create("ZoomOut.png", "ZoomOut.png", this, &HudLayer::zoomOut);
    // Both zoom buttons lie on the same spot and one is visible at a time; zoomIn, zoomOut and
    // showZoomButtonFor swap them.
    zoomInItem->setPosition(50, 50);
    zoomOutItem->setPosition(50, 50);
    zoomOutItem->setVisible(false);
    auto* zoomMenu = engine::Menu::create({zoomInItem});
    zoomMenu->addChild(zoomOutItem, 0);
    zoomMenu->setPosition(width - 90, 105);
    addChild(zoomMenu, 15);

    schedule([this](float dt) { countdownTick(dt); }, 1.0f, "countdown");

    auto* panel = engine::Sprite::create("itemslist.png");
    panel->setPosition(width / 2, 65);
    addChild(panel, 0);
    // Kept for isOnTimerTab, which measures the tab from this sprite.
    listPanel_ = panel;
    auto* plate = engine::Sprite::create("itemsleft.png");
    plate->setPosition(width / 1.3f, 45);
    auto* counter =
        engine::Label::createWithBMFont("Futura.txt", format("%i", gm->TotalItemsRemaining()),
                                        engine::TextHAlignment::Left, 0, engine::Vec2());
    counter->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    counter->setTag(kItemsLeftTag);
    addChild(plate, 0);

    auto* timer =
        engine::Label::createWithTTF("00:00", "CharlemagneStd-Bold.ttf", 26, engine::Size(),
                                     engine::TextHAlignment::Center, engine::TextVAlignment::Top);
    timer->enableOutline(engine::Color4B{255, 255, 255, 255}, 1);
    timer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    timer->setTextColor(engine::Color4B{255, 255, 255, 255});
    timer->setDrawsFromGlyphAtlas(true);  // a new text every second uploads nothing
    timer->setTag(kTimerTag);
    addChild(timer, 0);

    // The time is set before the label's first text, so the full time shows at once instead of
    // after the first tick.
    gm->remainingTime = GameManager::PlaySeconds(gm->difficulty);
    gm->wrongClicks = 0;
    timer->setString(Utils::format_time(gm->remainingTime));

    // Mode 1 shows the find list as up to three words; mode 0 shows it through an ItemListView.
    if (gm->mode == 1) {
        for (int j = 0; j < 3; ++j) {
            auto* word = engine::Label::createWithBMFont(
                "Futura.txt", "Hello", engine::TextHAlignment::Left, 0, engine::Vec2());
            // Placeholder text, replaced by showWordsOfFindList below before init ends.
            word->setString("ABCDEFGHIJKL");
            word->setScale(kWordScale);
            // Anchored at the left edge, because layOutWordLabels gives the place where each word
            // starts.
            word->setAnchorPoint(engine::Vec2(0, 0.5f));
            wordLabels.push_back(word);
            addChild(word);
        }
        // The order matters: the layout reads the boxes of the pause button and the plate, both
        // placed above, and sets wordSlotWidth_, which showWordsOfFindList needs to fit the words.
        layOutWordLabels(*pauseItem, *plate);
        showWordsOfFindList();
        timer->setPosition(width / 2, 130);
    } else if (gm->mode == 0) {
        if (ItemListView* list = ItemListView::create()) {
            list->setTag(kItemListTag);
            list->setPosition(width / 5, -20);
            addChild(list, 7);
        }
        timer->setPosition(width / 2, 130);
    }
    counter->setPosition(width / 1.3f, 44);
    plate->setPosition(width / 1.3f, 45);
    // Added after the plate at the same depth, so the number is drawn on top of it.
    addChild(counter);

    // The callback holds a bare pointer to this layer, so it must be unregistered before the layer
    // is gone; onExit and the destructor both see to it.
    engine::NotificationCenter::instance().addObserver(
        this, "ItemFound", [this](engine::Ref* sender) { ItemFound(sender); }, nullptr);
    return true;
}

// Covers a layer that is destroyed without having been shown, for which onExit does not run.
HudLayer::~HudLayer() {
    engine::NotificationCenter::instance().removeAllObservers(this);
}

// The observer is registered in init and not on entering, so a layer that has left its scene gets
// no more finds.
void HudLayer::onExit() {
    Layer::onExit();
    engine::NotificationCenter::instance().removeObserver(this, "ItemFound");
}

// Shares the space between the pause button and the plate equally among the labels. With the first
// word at 120, the plate's left edge at 720 and three labels, a column is 200 wide and the words
// start at 120, 320 and 520. The slot is narrower than the column by kWordGap, which keeps
// neighbouring words apart. wordLabels must not be empty, as its size is the divisor.
void HudLayer::layOutWordLabels(const engine::Node& pause, const engine::Node& plate) {
    const float left = pause.boundingBox().maxX() + kWordGap;
    const float column =
        (plate.boundingBox().minX() - left) / static_cast<float>(wordLabels.size());
    wordSlotWidth_ = column - kWordGap;
    for (size_t j = 0; j < wordLabels.size(); ++j) {
        wordLabels[j]->setPosition(left + static_cast<float>(j) * column, 50);
    }
}

void HudLayer::showWordsOfFindList() {
    const Level level = GameManager::instance()->GetSelectedLevel();
    const engine::LabelFit fit(wordSlotWidth_, kWordScale, kMinWordScale);
    // Labels past the end of the find list get an empty text: with two items left to find, the
    // third word disappears.
    for (size_t k = 0; k < wordLabels.size(); ++k) {
        fit.apply(*wordLabels[k],
                  k < level.findList.size() ? wordOf(level.findList[k]) : std::string());
    }
}

// The sender is not needed, as the new state is read from GameManager. The word labels exist only
// in mode 1, so only then are they refreshed.
void HudLayer::ItemFound(engine::Ref*) {
    GameManager* gm = GameManager::instance();
    if (gm->mode == 1)
        showWordsOfFindList();
    if (auto* counter = dynamic_cast<engine::Label*>(childByTag(kItemsLeftTag))) {
        counter->setString(format("%i", gm->TotalItemsRemaining()));
    }
}

bool HudLayer::isOnTimerTab(engine::Vec2 worldPoint) const {
    if (!listPanel_)
        return false;
    const engine::Size size = listPanel_->contentSize();
    // Measured in the panel's own space from its bottom left corner, so moving the panel moves the
    // tab with it. On a panel of 800 by 130 the tab spans x from 295 to 505 and y from 92 to 126.
    const engine::Rect tab((size.width - kTimerTabWidth) / 2, size.height - kTimerTabBottom,
                           kTimerTabWidth, kTimerTabBottom - kTimerTabTop);
    return tab.containsPoint(listPanel_->convertToNodeSpace(worldPoint));
}

// Shows the time first and lowers it after, so remainingTime is one less than the text between
// ticks. A hard play starts at 20: the first tick shows 20 and leaves 19, and without penalties
// the 21st shows 0 and leaves -1. There the countdown stops, and that value is what checkLevelEnd
// takes as time up.
void HudLayer::countdownTick(float) {
    if (gameScene && (gameScene->paused || gameScene->hasEnded()))
        return;
    GameManager* gm = GameManager::instance();
    if (gm->remainingTime >= 0) {
        if (auto* timer = dynamic_cast<engine::Label*>(childByTag(kTimerTag))) {
            timer->setString(Utils::format_time(gm->remainingTime));
        }
        --gm->remainingTime;
    }
}

// Hints and zoom ------------------------------------------------------------

void HudLayer::menuHintCallback(engine::Ref*) {
    GameManager* gm = GameManager::instance();
    gm->PlayClickSound();
    const Level level = gm->GetSelectedLevel();
    // Disabled until endOfHint, so one hint runs at a time. With nothing left to find the button
    // stays disabled, since no sequence is started to enable it again.
    hintItem->setEnabled(false);
    if (level.findList.empty())
        return;
    // The empty check above must stay ahead of this line, because the remainder by a size of zero
    // is undefined. lrand48 gives no negative numbers, so the cast keeps its value.
    Item* item = level.findList[static_cast<size_t>(lrand48()) % level.findList.size()];
    ++hintCounter;
    // Grows by 1.911 and comes back to the item's own size, however often it is hinted.
    // The items live in the same scene as this layer and their actions stop
    // when it goes, so the end step never outlives its layer.
    item->runAction(engine::Sequence::create({engine::ScaleBy::create(0.555f, 1.911f),
                                              engine::ScaleTo::create(0.55f, item->itemScale),
                                              engine::CallFunc::create([this] { endOfHint(); })}));
}

// Runs 0.555 + 0.55 = 1.105 s after the tap, as the last step of the hinted item's sequence. An
// item found during its hint is removed no sooner than 1.405 s after the find, so this step still
// comes first; with a shorter find sequence the removal could stop it and leave the button
// disabled. Ads are requested on the second, fourth and later even hints.
void HudLayer::endOfHint() {
    if (hintCounter % 2 == 0)
        GameManager::instance()->showAds();
    hintItem->setEnabled(true);
}

void HudLayer::zoomIn(engine::Ref*) {
    zoomInItem->setVisible(false);
    zoomOutItem->setVisible(true);
    engine::ScrollView* view = gameScene->scrollView;
    const engine::Vec2 position = view->position();
    const engine::Size content = view->contentSize();
    // The anchor is worked out from the position and content size read before the zoom, so those
    // reads must stay ahead of setScale and setContentSize. For a view at (0, 120), where zoomOut
    // puts it, the anchor is (0, 0) and the picture grows from its bottom left corner.
    view->setAnchorPoint(
        engine::Vec2(position.x / content.width, (position.y - 120) / content.height));
    view->setScale(PictureZoom::kZoomedScale);
    const engine::Size window = Utils::windowSize();
    view->setContentSize(PictureZoom::contentSizeFor(PictureZoom::kZoomedScale, window));
}

void HudLayer::zoomOut(engine::Ref*) {
    zoomInItem->setVisible(true);
    zoomOutItem->setVisible(false);
    engine::ScrollView* view = gameScene->scrollView;
    view->setPosition(0, 120);
    view->setScale(1.0f);
    const engine::Size window = Utils::windowSize();
    // Taken before the content size changes and set again after it, without animation.
    const engine::Vec2 offset = view->contentOffset() - engine::Vec2(window.width, window.height);
    view->setContentSize(window);
    view->setContentOffset(offset, false);
}

// GameScene::onZoom calls this after a pinch or wheel turn, so the button offers the opposite of
// the present zoom; exactly normal scale still offers zooming in.
void HudLayer::showZoomButtonFor(float scale) {
    const bool normal = scale <= PictureZoom::kNormalScale;
    zoomInItem->setVisible(normal);
    zoomOutItem->setVisible(!normal);
}

// Pause and settings --------------------------------------------------------

void HudLayer::pauseCallback(engine::Ref*) {
    GameManager::instance()->PlayClickSound();
    gameScene->paused = true;
    hudMenu->setEnabled(false);
    ShowPasusedDialog();
}

// Gives a transparent layer that carries the background; the caller adds its buttons and then the
// dialog itself. size returns the background's unscaled size, which callers use to place their
// buttons, although the picture is drawn at 0.75. In a window of 1280 by 720, a background of 800
// by 600 puts the layer at (240, 60).
engine::Node* HudLayer::makeDialog(const char* backgroundFile, int tag, engine::Size& size) {
    const engine::Size window = Utils::windowSize();
    auto* background = engine::Sprite::create(backgroundFile);
    size = background->contentSize();
    auto* dialog =
        engine::ColorLayer::create(engine::Color4B{0, 0, 0, 0}, 0.95f * size.width, size.height);
    dialog->setPosition(window.width / 2 - size.width / 2, window.height / 2 - size.height / 2);
    dialog->setTag(tag);
    background->setPosition(size.width / 2, size.height / 1.7f);
    background->setScale(0.75f);
    dialog->addChild(background, 2);
    return dialog;
}

void HudLayer::ShowPasusedDialog() {
    engine::Size size;
    engine::Node* dialog = makeDialog("pausedialog.png", kPauseDialogTag, size);
    auto* resume = engine::ImageMenuItem::create("ResumeBtn.png", "ResumeBtn1.png", this,
                                                 &HudLayer::resumeCallback);
    // The three buttons are spaced by a tenth of the background's height: at 600 high they lie at
    // 348, 288 and 228.
    resume->setPosition(size.width / 2, 0.58f * size.height);
    auto* settings = engine::ImageMenuItem::create("SettingsBtn.png", "SettingsBtn1.png", this,
                                                   &HudLayer::ShowSettingsDialog);
    settings->setPosition(size.width / 2, 0.48f * size.height);
    auto* mainMenu =
        engine::ImageMenuItem::create("LevelCompleteMenuBtn.png", "LevelCompleteMenuBtn1.png", this,
                                      &HudLayer::menuMainMenuCallback);
    mainMenu->setPosition(size.width / 2, 0.38f * size.height);
    auto* menu = engine::Menu::create({mainMenu, resume, settings});
    menu->setPosition(0, 0);
    dialog->addChild(menu, 3);
    dialog->setVisible(true);
    addChild(dialog, 15);
}

void HudLayer::resumeCallback(engine::Ref*) {
    GameManager::instance()->PlayClickSound();
    gameScene->paused = false;
    hudMenu->setEnabled(true);
    removeChildByTag(kPauseDialogTag, true);
}

// Takes the place of the pause dialog, and its back button brings that dialog back. The play stays
// paused throughout, since only resumeCallback clears the flag.
void HudLayer::ShowSettingsDialog(engine::Ref*) {
    removeChildByTag(kPauseDialogTag, true);
    engine::Size size;
    engine::Node* dialog = makeDialog("settings.png", kSettingsDialogTag, size);
    GameManager* gm = GameManager::instance();

    auto* back =
        engine::ImageMenuItem::create("BackButton.png", "BackButtong.png", [this](engine::Ref*) {
            removeChildByTag(kSettingsDialogTag, true);
            ShowPasusedDialog();
        });
    back->setScale(0.9f);
    back->setPosition(size.width / 1.5f, 0.5f * size.height);
    auto* backMenu = engine::Menu::create({back});
    backMenu->setPosition(0, 0);
    dialog->addChild(backMenu, 18);

    // The reference captures are used only while this method runs; onChange is copied into the
    // box's callback, because that is called long after.
    auto makeBox = [&](const char* title, float y, bool selected, auto onChange) {
        auto* label = engine::Sprite::create(title);
        label->setPosition(size.width / 3.5f, y * size.height);
        dialog->addChild(label, 15);
        auto* box = engine::CheckBox::create("check_box_normal.png", "check_box_normal_press.png",
                                             "check_box_active.png", "check_box_normal_disable.png",
                                             "check_box_active_disable.png");
        // Set before the callback is attached, so showing the present setting does not count as a
        // change by the player.
        box->setSelected(selected);
        box->setPosition(size.width / 2, y * size.height);
        box->setChangeCallback([onChange](engine::CheckBox*, bool on) { onChange(on); });
        dialog->addChild(box, 15);
    };
    makeBox("Sound.png", 0.5f, gm->soundOn, [](bool on) { GameManager::instance()->soundOn = on; });
    // Music goes through SwitchMusic because music already playing must stop or start at once,
    // while the sound flag only affects later effects.
    makeBox("Music.png", 0.35f, gm->musicOn,
            [](bool on) { GameManager::instance()->SwitchMusic(on); });
    dialog->setVisible(true);
    addChild(dialog, 15);
}

// Reached from the pause dialog, so the play is still paused: during the cross-fade neither the
// countdown nor checkLevelEnd runs, and no level end can replace the main menu.
void HudLayer::menuMainMenuCallback(engine::Ref*) {
    GameManager* gm = GameManager::instance();
    gm->PlayClickSound();
    gm->showAds();
    engine::Stage::instance()->replaceScene(
        engine::CrossFadeTransition::create(0.5f, MainMenuScene::createScene()));
}
