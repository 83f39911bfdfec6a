#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/DrawCounts.h"
#include "engine/testing/Harness.h"

namespace engine {

class Node;
enum class TouchPhase;

// A monkey: random taps, drags, long presses, waits, key presses, stray touch
// phases, two-finger pinches and turns of the mouse wheel over whatever screen runs, on the
// headless harness with its virtual clock. The same seed and event count give the same run.
//
// Taps go mostly to what can be pressed: the enabled, visible menu items,
// check boxes and table cells of the running scene, and the game's own hot
// spots. Now and then it sends the app to the background and back, or takes
// one of the game's shortcuts (entry points no control leads to). When the
// game ends itself, the monkey boots it again on a fresh harness.
//
// Every frame is timed on the wall clock; resident memory is sampled at the
// first frame of every play. Faults the monkey can see (a transition that
// never ends, a boot that fails) end the run and are reported; crashes,
// leaks and undefined behaviour are the sanitizers' to catch.
class Monkey final {
public:
    // A game entry point the monkey takes now and then; `random` is a
    // draw from the monkey's generator for the shortcut's own choices.
    struct Shortcut {
        std::string name;
        double weight = 1;
        std::function<void(uint64_t random)> go;
    };

    // What the monkey knows of the game.
    struct Game {
        // Boots the game on `harness` (the launch hook and whatever a fresh
        // process would start with); false when it refused.
        std::function<bool(Harness& harness)> boot;
        // The name of what shows, dialogs included, for the census; by
        // default the running scene's reported name.
        std::function<std::string()> screen;
        // True while a play runs (memory is sampled as each play starts).
        std::function<bool()> isPlay;
        // Points in design units worth a tap besides the pressable nodes.
        std::function<std::vector<Vec2>()> hotspots;
        std::vector<Shortcut> shortcuts;
    };

    struct Report;

    struct Options {
        uint64_t seed = 1;
        long events = 1000;
        Harness::Options harness;
        // A transition longer than this is reported as a hang.
        double longestTransitionSeconds = 30;
        // Called after every event with its number and what it did, the
        // game's log lines among them, and the screen it left.
        std::function<void(long event, const std::string& text)> journal;
        // Called with the report so far after every `progressEvery` events.
        long progressEvery = 0;
        std::function<void(const Report&)> progress;
        // Set from a signal handler to stop the run after the event under way; the run then
        // ends as usual, its report naming the events played. May be null.
        const std::atomic<bool>* stopRequested = nullptr;
        // Kept at the number of events played, for a signal handler to tell. May be null.
        std::atomic<long>* eventsPlayed = nullptr;
    };

    // What a run did and saw.
    struct Report {
        uint64_t seed = 0;
        long events = 0;
        uint64_t frames = 0;
        double virtualSeconds = 0;
        double wallSeconds = 0;
        long boots = 0;
        long shortcuts = 0;
        long logLines = 0;
        // Pinch steps and wheel turns a listener of the game used.
        uint64_t zoomGesturesUsed = 0;
        // Events of each kind.
        std::map<std::string, long> eventKinds;
        // Frames shown and times entered, per screen.
        std::map<std::string, uint64_t> screenFrames;
        std::map<std::string, long> screenVisits;
        // The most any one frame of a screen asked of the device, count by count.
        std::map<std::string, DrawCounts> screenDrawCounts;
        double slowestFrameMs = 0;
        // Frames that took longer than 1/60 s, 50 ms and 100 ms of wall time.
        uint64_t framesOver17Ms = 0;
        uint64_t framesOver50Ms = 0;
        uint64_t framesOver100Ms = 0;
        long slowestFrameEvent = -1;
        std::string slowestFrameScreen;
        // The most processor time of this thread one frame took: the cost of
        // the slowest frame without the waits for a busy machine.
        double slowestFrameCpuMs = 0;
        // Files the game wrote, and the longest wait between two frames for
        // the writes asked for in the first to land (outside every frame time).
        uint64_t fileWrites = 0;
        double longestFileWriteWaitMs = 0;
        // Resident memory in bytes at the first frame of play 1, 2, 4, 8, ...
        // and of the last play.
        long plays = 0;
        std::vector<std::pair<long, uint64_t>> playMemory;
        uint64_t firstPlayMemory = 0;
        uint64_t lastPlayMemory = 0;
        uint64_t largestPlayMemory = 0;
        // Faults the monkey saw itself; empty for a clean run.
        std::vector<std::string> faults;
        // An FNV-1a hash of every event and the screen after it: equal for
        // equal runs.
        uint64_t trace = 0;

        bool clean() const { return faults.empty(); }
        // A few lines for a person to read.
        std::string text() const;
    };

    Monkey(Options options, Game game);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Boots the game and plays `events` events (booting again whenever the
    // game ends), then shuts the stage down.
    Report run();

    // The enabled, visible menu items, check boxes and table cells under
    // `root`, as points in design units inside the window.
    static std::vector<Vec2> pressablePoints(const Node* root, Size window);

    // Processor time this thread has used, in milliseconds.
    static double threadCpuMs();
    // Resident memory of this process in bytes (0 where unknown).
    static uint64_t residentBytes();

private:
    enum class Kind;

    bool boot();
    void play(Kind kind);
    Kind pickKind();
    // Runs one timed frame; false once the game has ended.
    bool frame();
    bool frames(long count);
    void observe();

    void tap(Vec2 at);
    void queue(TouchPhase phase, Vec2 at);
    // Runs `count` frames; false once the game has ended.
    bool wait(long count);
    void drag(Vec2 from, Vec2 to, long steps);
    void key();
    void strayTouch();
    // Puts finger `id` down ('d'), moves it ('m') or lifts it ('u') at `at`, without a frame.
    void finger(char phase, int64_t id, Vec2 at);
    void pinch();
    void settle();

    Vec2 target();
    Vec2 anywhere();

    // The generator (splitmix64): below(n) is in [0, n), unit() in [0, 1).
    uint64_t next();
    uint64_t below(uint64_t n) { return n ? next() % n : 0; }
    double unit();

    // Adds to the trace and to the journal text of the event.
    void note(const std::string& text);
    static std::string point(Vec2 p);

    Options options_;
    Game game_;
    Report report_;
    std::unique_ptr<Harness> harness_;
    uint64_t state_ = 0;
    long event_ = 0;
    std::string screen_;
    std::string eventText_;
    bool inPlay_ = false;
    uint64_t transitionFrames_ = 0;
};

}  // namespace engine
