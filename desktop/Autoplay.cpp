/*
 * Plays the game by itself with made-up touches. Once start() has scheduled it, each tick() does
 * at most one thing: moves the current gesture on, counts down a wait, notes a new scene in
 * enterScene(), or picks a move in act(). A move usually stores both a gesture and a wait, and the
 * wait runs down after the gesture ends. Level progress, menu walks and win or time-up streaks
 * carry over between scenes, while the target, drags and page turns start afresh in each.
 */
#include "Autoplay.h"

#include <algorithm>
#include <cstdio>

#include "ButtonFinder.h"
#include "CategorySelectionScene.h"
#include "ChooseDifficulty.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/Stage.h"
#include "engine/ui/ImageMenuItem.h"
#include "GameManager.h"
#include "GameScene.h"
#include "Item.h"
#include "ItemSpotter.h"
#include "LevelEndScene.h"
#include "LevelIconLayer.h"
#include "LevelSelectionScene.h"
#include "MainMenuScene.h"
#include "ModeSelection.h"

namespace {

constexpr const char* kTimerKey = "autoplay";
constexpr const char* kMainMenuButton = "LevelCompleteMenuBtn.png";
constexpr const char* kRestartButton = "RestartBtn.png";
constexpr const char* kNextLevelButton = "NextLevelBtn.png";

// The layer of the scene that is a T, or null.
template <class T>
T* layerOf(const engine::Scene* scene) {
    // Direct children are searched, and the first match wins; a T nested deeper is not found.
    for (engine::Node* child : scene->children()) {
        if (auto* layer = dynamic_cast<T*>(child))
            return layer;
    }
    return nullptr;
}

// Walks the whole tree depth first, since the icons may sit below other nodes, and lists them in
// tree order.
void collectIcons(const engine::Node* node, std::vector<LevelIconLayer*>& icons) {
    for (engine::Node* child : node->children()) {
        if (auto* icon = dynamic_cast<LevelIconLayer*>(child))
            icons.push_back(icon);
        collectIcons(child, icons);
    }
}

std::string describe(engine::Vec2 point) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", point.x, point.y);
    return text;
}

}  // namespace

// Both counters draw from `random_`, so it has to be declared ahead of them in the class. The same
// seed gives the same series of draws.
Autoplay::Autoplay(unsigned seed)
    : random_(seed),
      findsBeforeAMiss_(uniformWhole(kFewestFindsBeforeAMiss, kMostFindsBeforeAMiss)),
      findsBeforeAHint_(uniformWhole(kFewestFindsBeforeAHint, kMostFindsBeforeAHint)) {}

// The scheduled callback holds `this`, so it must be removed before the object goes.
Autoplay::~Autoplay() {
    stop();
}

void Autoplay::start() {
    if (started_)
        return;
    started_ = true;
    engine::Stage::instance()->scheduler().schedule(
        nullptr, kTimerKey, [this](float dt) { tick(dt); }, 0, engine::Scheduler::kRepeatForever, 0,
        false);
    engine::Log::write("Autoplay: on");
}

// The null target and kTimerKey must match those given to schedule(), or the timer would not be
// found. A second call does nothing.
void Autoplay::stop() {
    if (!started_)
        return;
    started_ = false;
    engine::Stage::instance()->scheduler().unschedule(nullptr, kTimerKey);
    engine::Log::writef("Autoplay: off after %s", summary().c_str());
}

std::string Autoplay::summary() const {
    char text[200];
    // Eight 32-bit ints of at most 11 characters and 68 characters of fixed text come to 156,
    // which fits.
    std::snprintf(text, sizeof text,
                  "%d plays, %d level ends (%d won, %d time up), %d finds, %d misses, %d hints, "
                  "%d pans",
                  tally_.plays, tally_.levelEnds, tally_.wins, tally_.timeUps, tally_.finds,
                  tally_.misses, tally_.hints, tally_.pans);
    return text;
}

void Autoplay::tick(float dt) {
    if (gesture_) {
        // step() returns true once the gesture is over; the wait is first looked at on the next
        // tick.
        if (gesture_->step(dt))
            gesture_.reset();
        return;
    }
    // The tick that uses up the wait still returns: a wait of 1.0 with ticks of 0.25 takes four
    // ticks, and the fifth acts.
    if (wait_ > 0) {
        wait_ -= dt;
        return;
    }
    engine::Stage* stage = engine::Stage::instance();
    engine::Scene* scene = stage->runningScene();
    // Nothing is pressed while scenes are changing, as a touch could land on the one that is
    // leaving.
    if (!scene || scene->isTransition() || stage->pendingScene())
        return;
    if (scene != seen_) {
        seen_ = scene;
        enterScene(scene);
        return;
    }
    act(scene);
}

// Runs once when the running scene changes, so plays, level ends and menu walks are counted here
// and not in act(), which runs many times per scene. The old target and the given-up items belong
// to the previous scene and are dropped.
void Autoplay::enterScene(engine::Scene* scene) {
    target_ = nullptr;
    drags_ = 0;
    givenUp_.clear();
    pagesTurned_ = 0;
    levelEndButton_ = nullptr;
    GameManager* gm = GameManager::instance();
    if (ItemSpotter::ofRunningPlay()) {
        ++tally_.plays;
        engine::Log::writef("Autoplay: playing %s (category %d, level %d), %s, %s mode",
                            gm->selectedLevel.levelName.c_str(), gm->selectedCategoryIndex,
                            gm->selectedLevelIndex, gm->difficulty == 0 ? "easy" : "hard",
                            gm->mode == 0 ? "picture" : "word");
        pause(0.5, 1.5);
    } else if (layerOf<LevelEndScene>(scene)) {
        // Picks the button to press now; act() presses it after the pause.
        noteLevelEnd();
        pause(1.5, 3.0);
    } else {
        if (layerOf<ChooseDifficulty>(scene))
            ++menuWalks_;
        pause(0.8, 1.6);
    }
}

void Autoplay::act(engine::Scene* scene) {
    // Each walk through the menus takes the next of the four choices:
    // easy picture, hard picture, easy word, hard word.
    const int walk = std::max(0, menuWalks_ - 1);
    // A branch whose button is not found falls through to the short pause at the end, so the same
    // scene is tried again.
    if (layerOf<MainMenuScene>(scene)) {
        if (tapButton(scene, "PlayButton.png"))
            return pause(1.0, 1.0);
    } else if (layerOf<LevelSelectionScene>(scene)) {
        return actOnLevelSelection(scene);
    } else if (layerOf<ChooseDifficulty>(scene)) {
        // enterScene() has already counted this walk, so the first one gives 0. The difficulty
        // changes with each walk and the mode with every second one: walk 2 is easy word, walk 3
        // is hard word and walk 4 starts over with easy picture.
        return actOnChoice(scene, "easy.png", "hard.png", walk % 2 == 1);
    } else if (layerOf<ModeSelection>(scene)) {
        return actOnChoice(scene, "picture.png", "word.png", walk / 2 % 2 == 1);
    } else if (ItemSpotter::ofRunningPlay()) {
        return actOnPlay(scene);
    } else if (layerOf<LevelEndScene>(scene)) {
        if (levelEndButton_ && tapButton(scene, levelEndButton_))
            return pause(1.0, 1.0);
    } else if (layerOf<CategorySelectionScene>(scene)) {
        if (tapButton(scene, "SelectButton.png"))
            return pause(1.0, 1.0);
    }
    // The splash, a screen with nothing to press yet, or one the autoplay
    // leaves alone: look again shortly.
    pause(0.25, 0.25);
}

// Taps the lowest open level at or above wantedLevel_, turning pages until its icon is on the
// screen.
void Autoplay::actOnLevelSelection(engine::Scene* scene) {
    std::vector<LevelIconLayer*> icons;
    collectIcons(scene, icons);
    std::vector<LevelIconLayer*> open;
    std::copy_if(icons.begin(), icons.end(), std::back_inserter(open),
                 [](const LevelIconLayer* icon) { return !icon->level.locked; });
    if (open.empty()) {
        engine::Log::write("Autoplay: no open level to choose");
        return pause(5.0, 5.0);
    }
    std::stable_sort(open.begin(), open.end(),
                     [](const LevelIconLayer* a, const LevelIconLayer* b) {
                         return a->level.levelIndex < b->level.levelIndex;
                     });
    // The list is sorted, so the first match is the nearest: with levels 0, 1 and 4 open and 2
    // wanted, this picks 4. If none is high enough, the search starts over at the lowest open
    // level.
    auto wanted = std::find_if(open.begin(), open.end(), [this](const LevelIconLayer* icon) {
        return icon->level.levelIndex >= wantedLevel_;
    });
    if (wanted == open.end()) {
        wantedLevel_ = 0;
        wanted = open.begin();
    }
    const engine::Vec2 at = ButtonFinder::middle(**wanted);
    if (ButtonFinder::isOnScreen(at)) {
        engine::Log::writef("Autoplay: choose level %s at %s", (*wanted)->level.levelName.c_str(),
                            describe(at).c_str());
        tapAt(at);
        return pause(1.0, 1.0);
    }
    // On another page: turn to it, as many times as there are pages at most.
    if (pagesTurned_ < static_cast<int>(icons.size()) && tapButton(scene, "level_next.png")) {
        ++pagesTurned_;
        return pause(0.8, 1.2);
    }
    // No page is left to turn, or the button is missing: settle for the lowest open level at the
    // next look.
    wantedLevel_ = 0;
    pause(0.5, 0.5);
}

void Autoplay::actOnChoice(engine::Scene* scene, const char* first, const char* second,
                           bool takeSecond) {
    if (tapButton(scene, takeSecond ? second : first))
        return pause(1.0, 1.0);
    pause(0.25, 0.25);
}

void Autoplay::actOnPlay(engine::Scene* scene) {
    // Holds a value here because act() has just checked the same call; it is dereferenced
    // unchecked.
    const std::optional<ItemSpotter> spotter = ItemSpotter::ofRunningPlay();
    GameScene& layer = spotter->playLayer();
    if (layer.paused) {
        // The settings dialog first, then the pause dialog.
        if (tapButton(scene, "BackButton.png") || tapButton(scene, "ResumeBtn.png")) {
            return pause(0.8, 1.2);
        }
        return pause(0.25, 0.25);
    }
    // The intro pan, a glide after a drag, or the last find on its way out.
    GameManager* gm = GameManager::instance();
    if (layer.numberOfRunningActions() > 0 || spotter->isMoving() ||
        gm->TotalItemsRemaining() == 0) {
        // No pause is set, so the next tick looks again and play goes on as soon as the picture is
        // still.
        return;
    }
    const std::vector<Item*>& findList = gm->selectedLevel.findList;
    // Compares pointers without reading the item, which may be gone. findTarget() relies on this
    // check before it uses target_.
    if (target_ && std::find(findList.begin(), findList.end(), target_) == findList.end()) {
        target_ = nullptr;
    }
    if (!target_) {
        // Misses and hints are considered between targets, so a search under way is not broken
        // off.
        if (findsBeforeAMiss_ <= 0) {
            // Drawn anew before the attempt, so a miss that finds no free spot still uses up its
            // turn.
            findsBeforeAMiss_ = uniformWhole(kFewestFindsBeforeAMiss, kMostFindsBeforeAMiss);
            return miss(*spotter);
        }
        // The hint button is off while a hint runs: then the hint waits.
        if (findsBeforeAHint_ <= 0 && tapButton(scene, "Hint.png")) {
            findsBeforeAHint_ = uniformWhole(kFewestFindsBeforeAHint, kMostFindsBeforeAHint);
            ++tally_.hints;
            return pause(1.3, 2.0);
        }
        std::vector<const Item*> candidates;
        for (const Item* item : findList) {
            if (std::find(givenUp_.begin(), givenUp_.end(), item) == givenUp_.end()) {
                candidates.push_back(item);
            }
        }
        if (candidates.empty()) {
            // Every item asked for seemed out of reach: look at them all again.
            givenUp_.clear();
            return pause(1.0, 2.0);
        }
        // Both ends of the range are included, hence the - 1; the list is known not to be empty
        // here.
        target_ = candidates[uniformWhole(0, static_cast<int>(candidates.size()) - 1)];
        drags_ = 0;
    }
    findTarget(*spotter);
}

// Taps the target if it has a tap point now; otherwise pans towards it, one drag per call, until
// kMaxDrags are spent.
void Autoplay::findTarget(const ItemSpotter& spotter) {
    const Item& item = *target_;  // still on the find list, so still on the picture
    if (const std::optional<engine::Vec2> at = spotter.tapPoint(item)) {
        engine::Log::writef("Autoplay: find %s at %s", item.itemName.c_str(),
                            describe(*at).c_str());
        // Counted when the tap is sent, not when the game accepts it. If the item stays on the
        // list, it can be picked again later.
        ++tally_.finds;
        // Starting from 3, three finds bring this to 0 and the next choice of a target becomes a
        // miss.
        --findsBeforeAMiss_;
        --findsBeforeAHint_;
        target_ = nullptr;
        tapAt(*at);
        return pause(1.0, 3.0);
    }
    if (drags_ < ItemSpotter::kMaxDrags) {
        const ItemSpotter::Drag move = spotter.dragTowards(item);
        engine::Log::writef("Autoplay: pan towards %s, %s to %s", item.itemName.c_str(),
                            describe(move.from).c_str(), describe(move.to).c_str());
        ++tally_.pans;
        ++drags_;
        drag(move.from, move.to, static_cast<float>(ItemSpotter::kDragSeconds));
        return pause(0.2, 0.5);
    }
    engine::Log::writef("Autoplay: gives up on %s for now", item.itemName.c_str());
    // Set aside until the other candidates run out. With no pause, the next tick can choose
    // another item.
    givenUp_.push_back(target_);
    target_ = nullptr;
}

void Autoplay::miss(const ItemSpotter& spotter) {
    const engine::Size window = engine::Stage::instance()->windowSize();
    for (int attempt = 0; attempt < 30; ++attempt) {
        // Keeps away from the edges: a 960 x 640 window gives x from 60 to 900 and y from 160 to
        // 600. Up to 30 points are tried for one that is tappable and off all items; otherwise
        // nothing is tapped or counted.
        const engine::Vec2 at(static_cast<float>(uniform(60, window.width - 60)),
                              static_cast<float>(uniform(160, window.height - 40)));
        if (spotter.isTappable(at) && !spotter.isOnAnItem(at)) {
            engine::Log::writef("Autoplay: miss at %s", describe(at).c_str());
            ++tally_.misses;
            tapAt(at);
            return pause(1.0, 2.5);
        }
    }
    pause(0.5, 0.5);
}

void Autoplay::noteLevelEnd() {
    GameManager* gm = GameManager::instance();
    ++tally_.levelEnds;
    const char* name = gm->selectedLevel.levelName.c_str();
    if (gm->timeUp) {
        ++tally_.timeUps;
        ++timeUpsInARow_;
        // The first time up restarts the level; a second in a row goes back to the menus. A win in
        // between resets the count.
        const bool giveUp = timeUpsInARow_ >= 2;
        if (giveUp) {
            // Back through the menus, with the next choices, to the same level if they lead there.
            timeUpsInARow_ = 0;
            winsSinceMenuWalk_ = 0;
            if (gm->selectedCategoryIndex == 0)
                wantedLevel_ = gm->selectedLevelIndex;
        }
        levelEndButton_ = giveUp ? kMainMenuButton : kRestartButton;
        engine::Log::writef("Autoplay: time up on %s; %s", name,
                            giveUp ? "back to the main menu" : "restart");
        return;
    }
    ++tally_.wins;
    timeUpsInARow_ = 0;
    ++winsSinceMenuWalk_;
    // The menus lead to the first category only: the autoplay walks them
    // when it can carry on there, and otherwise moves on with next level.
    bool walkTheMenus = false;
    if (gm->selectedCategoryIndex == 0 && !gm->categories.empty()) {
        wantedLevel_ = gm->selectedLevelIndex + 1;
        const std::vector<Level>& levels = gm->categories.front().levels;
        // The range check must come before the index. After winning the last of 10 levels,
        // wantedLevel_ is 10, which is not below 10, so levels[10] is not read.
        walkTheMenus = winsSinceMenuWalk_ >= kWinsBetweenMenuWalks &&
                       wantedLevel_ < static_cast<int>(levels.size()) &&
                       !levels[wantedLevel_].locked;
    }
    // Reset when a walk really starts. If the next level is locked or missing, the count stays and
    // the next win asks again.
    if (walkTheMenus)
        winsSinceMenuWalk_ = 0;
    levelEndButton_ = walkTheMenus ? kMainMenuButton : kNextLevelButton;
    engine::Log::writef("Autoplay: won %s with %d s left and %d wrong clicks; %s", name,
                        gm->remainingTime, gm->wrongClicks,
                        walkTheMenus ? "back to the main menu" : "next level");
}

// False means the button was not found and no gesture was set, so callers can try another. After
// true the caller still has to set its own pause.
bool Autoplay::tapButton(const engine::Node* root, const char* picture) {
    const engine::ImageMenuItem* button = ButtonFinder::find(root, picture);
    if (!button)
        return false;
    const engine::Vec2 at = ButtonFinder::middle(*button);
    engine::Log::writef("Autoplay: tap %s at %s", picture, describe(at).c_str());
    tapAt(at);
    return true;
}

// Stores the touch in place of any earlier gesture; tick() starts sending it on its next call.
void Autoplay::tapAt(engine::Vec2 point) {
    gesture_ = TouchGesture::tap(point, static_cast<float>(uniform(0.06, 0.14)));
}

void Autoplay::drag(engine::Vec2 from, engine::Vec2 to, float seconds) {
    gesture_ = TouchGesture::drag(from, to, seconds);
}

// Replaces the wait rather than adding to it. Equal bounds give a fixed wait.
void Autoplay::pause(double low, double high) {
    wait_ = uniform(low, high);
}

double Autoplay::uniform(double low, double high) {
    // Equal or reversed bounds return `low` without a random draw, so a window too small for the
    // margins in miss() still gets a value.
    return low < high ? std::uniform_real_distribution<double>(low, high)(random_) : low;
}

// Both ends can come up, and `low` must not be above `high`.
int Autoplay::uniformWhole(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}
