#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "TouchGesture.h"

class Item;
class ItemSpotter;

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The game playing itself, for a demo in a window and as a long smoke test
// headless. A small state machine, called every frame by the stage's
// scheduler, that sends real touches through the stage's touch queue, one
// finger at a time and at a person's pace:
//
// - splash: waits; main menu: play; level selection: the first open level at
//   or after the one after the last level won in the first category (turning
//   pages with the arrow); difficulty and mode: easy or hard, picture or word,
//   in turn from one walk through the menus to the next;
// - play: watches the intro pan, then finds an item of the find list every 1
//   to 3 s, dragging the picture first when the item cannot be tapped where it
//   is, misses now and then, asks for a hint now and then (each after a
//   few finds, how many drawn afresh every time), resumes a pause;
// - level end: next level after a win; but after every fourth win, when the
//   level after it is an open one of the first category (where the menus
//   lead), the main menu, to walk the menus with the next choices; restart
//   after a time up, the main menu after a second one in a row;
// - category screen: select.
//
// Every step is one log line starting "Autoplay: ". The random choices come
// from `seed`, so a headless run repeats.
class Autoplay final {
public:
    // What the autoplay has done so far.
    struct Tally {
        int plays = 0;
        int levelEnds = 0;
        int wins = 0;
        int timeUps = 0;
        int finds = 0;
        int misses = 0;
        int hints = 0;
        int pans = 0;
    };

    // A miss comes after every 5 to 12 finds, a hint after every 7 to 14.
    static constexpr int kFewestFindsBeforeAMiss = 5;
    static constexpr int kMostFindsBeforeAMiss = 12;
    static constexpr int kFewestFindsBeforeAHint = 7;
    static constexpr int kMostFindsBeforeAHint = 14;
    static constexpr int kWinsBetweenMenuWalks = 4;

    explicit Autoplay(unsigned seed);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Starts / stops the per-frame callback on the stage's scheduler.
    void start();
    void stop();

    const Tally& tally() const { return tally_; }
    // One line that sums the tally up.
    std::string summary() const;

private:
    void tick(float dt);
    void enterScene(engine::Scene* scene);
    void act(engine::Scene* scene);

    void actOnLevelSelection(engine::Scene* scene);
    void actOnChoice(engine::Scene* scene, const char* first, const char* second, bool takeSecond);
    void actOnPlay(engine::Scene* scene);
    void findTarget(const ItemSpotter& spotter);
    void miss(const ItemSpotter& spotter);
    void noteLevelEnd();

    // Taps the button that shows `picture` under `root`; false when there is none.
    bool tapButton(const engine::Node* root, const char* picture);
    void tapAt(engine::Vec2 point);
    void drag(engine::Vec2 from, engine::Vec2 to, float seconds);
    // A person's pause before the next step: uniform in [low, high] seconds.
    void pause(double low, double high);
    double uniform(double low, double high);
    int uniformWhole(int low, int high);

    std::mt19937 random_;
    bool started_ = false;
    std::optional<TouchGesture> gesture_;
    double wait_ = 0;
    // The scene acted on; compared only, never followed. Each new scene is
    // made while the one it replaces still runs, so two scenes in a row never
    // share an address.
    const engine::Scene* seen_ = nullptr;

    // The walk through the menus: the level wanted in the first category and
    // how many walks there were (they pick the difficulty and mode in turn).
    int wantedLevel_ = 0;
    int menuWalks_ = 0;
    int pagesTurned_ = 0;

    // The play: the item being looked for (compared with the find list only),
    // the drags made towards it, and the items given up on.
    const Item* target_ = nullptr;
    int drags_ = 0;
    int findsBeforeAMiss_ = 0;
    int findsBeforeAHint_ = 0;
    std::vector<const Item*> givenUp_;

    // The level end: what to press, and the history that decides it.
    const char* levelEndButton_ = nullptr;
    int timeUpsInARow_ = 0;
    int winsSinceMenuWalk_ = 0;

    Tally tally_;
};
