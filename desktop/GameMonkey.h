#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "engine/base/Geometry.h"
#include "engine/testing/Monkey.h"

// The monkey over Glimmerfind. Each boot is a fresh launch (the game manager
// reset, the key-value store read again from its file) that starts at the
// splash; the main menu's exit button ends the game and the monkey boots it
// again. The census names the screens with their dialogs and notices; taps
// also go to the items of a play or of the editor; now and then the monkey
// opens the level editor or the category screen, or calls an entry of the
// level selection that no control is bound to.
//
// A run works in a sandbox: a copy of the resource folder the file utilities
// find (the editor's save button writes layout files into it) with its own
// key-value store, so that neither the shipped layouts nor the player's
// progress change. The sandbox is removed and the old paths restored when the
// object goes.
class GameMonkey final {
public:
    // GLIMMER_MONKEY_JOURNAL=FILE writes every event of a --monkey run, with
    // the game's log lines, one a line, to FILE.
    //
    // The headless surface of a --monkey run, a quarter of the design size
    // each way: every draw call runs, the software renderer fills a sixteenth
    // of the pixels. GLIMMER_MONKEY_SURFACE=WIDTHxHEIGHT sets another.
    static constexpr int kSurfaceWidth = 240;
    static constexpr int kSurfaceHeight = 160;
    // A line on stderr after every so many events of a --monkey run.
    static constexpr long kProgressEvents = 100000;

    GameMonkey();
    ~GameMonkey();
    GameMonkey(const GameMonkey&) = delete;
    GameMonkey& operator=(const GameMonkey&) = delete;

    // False, with problem() set, when the sandbox could not be made.
    bool ready() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }
    // The copy of the resources the run reads and writes.
    const std::string& resourceFolder() const { return resources_; }

    engine::Monkey::Report run(const engine::Monkey::Options& options);

    // The census name of what shows now, e.g. "GameScene, words, pause dialog".
    static std::string screenName();
    // True while a play scene runs.
    static bool isPlay();
    // The items on the running scene, in design units; the ones to find count twice.
    static std::vector<engine::Vec2> hotspots();

    // --monkey SEED --events N: runs from the launch, prints the report on
    // stdout and returns 0 for a clean run, 1 for faults, 2 for no sandbox.
    static int runFromCommandLine(uint64_t seed, long events, double epoch);

private:
    engine::Monkey::Game game();
    bool boot(engine::Harness& harness);

    AppDelegate app_;
    std::string sandbox_;
    std::string resources_;
    std::string originalResources_;
    std::string originalStore_;
    std::string problem_;
};
