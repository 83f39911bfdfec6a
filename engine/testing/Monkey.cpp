/*
 * Drives a game on the headless harness with random but repeatable input and measures how it
 * copes. run() boots the game, then for each event picks a kind, plays it and folds what was done,
 * and the screen it led to, into a trace hash. Events queue touches, keys or zooms and then run
 * frames; frame() times each of those frames and calls observe(), which reads the game's state
 * into the shared report. A false result from frame() means the stage has ended or a fault was
 * recorded, so the event stops early and run() boots again or finishes.
 */
#include "engine/testing/Monkey.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/input/FingerTracker.h"
#include "engine/input/KeyPress.h"
#include "engine/input/ZoomGesture.h"
#include "engine/io/FileWriter.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableViewCell.h"
#include "engine/View.h"

namespace engine {

// The values double as indexes into kKinds, so a new kind needs a table row at the same position
// as well as a case in play().
enum class Monkey::Kind {
    TapTarget,
    TapAnywhere,
    Drag,
    LongPress,
    Wait,
    LongWait,
    Key,
    StrayTouch,
    Crowd,
    Background,
    Shortcut,
    Pinch,
    Wheel,
    Settle,
};

namespace {

// Weights are relative shares, not percentages. They add up to 96.7, so tap-target at 36 comes up
// in about 37 of 100 ordinary picks.
struct KindWeight {
    const char* name;
    double weight;
};

// Weights of the event kinds, in the order of Monkey::Kind; Settle is only
// chosen while a transition runs.
constexpr KindWeight kKinds[] = {
    {"tap-target", 36}, {"tap-anywhere", 12}, {"drag", 14},      {"long-press", 2},
    {"wait", 10},       {"long-wait", 0.1},   {"key", 12},       {"stray-touch", 3},
    {"crowd", 1.5},     {"background", 0.6},  {"shortcut", 1.5}, {"pinch", 2},
    {"wheel", 2},       {"settle", 0},
};

// The chance that an event during a transition waits for its end.
constexpr double kSettleChance = 0.7;
// The most frames one settle waits.
constexpr long kSettleFrames = 600;

// A bit more than the window, so that taps also land on its edges and beyond.
constexpr float kOvershoot = 40;

// The index is not checked; callers pass a Kind cast to int.
const char* kindName(int kind) {
    return kKinds[kind].name;
}

// Editor-style presses first, then any key with any modifiers.
KeyPress randomKey(uint64_t draw, uint64_t second) {
    static const KeyPress kEditorKeys[] = {
        KeyPress(KeyCode::Z, KeyPress::kCtrl),
        KeyPress(KeyCode::Z, KeyPress::kCtrl | KeyPress::kShift),
        KeyPress(KeyCode::Y, KeyPress::kCtrl),
        KeyPress(KeyCode::Left),
        KeyPress(KeyCode::Right),
        KeyPress(KeyCode::Up),
        KeyPress(KeyCode::Down),
        KeyPress(KeyCode::Left, KeyPress::kShift),
        KeyPress(KeyCode::Right, KeyPress::kShift),
        KeyPress(KeyCode::Up, KeyPress::kShift),
        KeyPress(KeyCode::Down, KeyPress::kShift),
        KeyPress(KeyCode::Escape),
        KeyPress(KeyCode::Enter),
        KeyPress(KeyCode::Delete),
        KeyPress(KeyCode::Backspace),
    };
    constexpr uint64_t kEditorCount = std::size(kEditorKeys);
    // One draw picks the branch and the other picks the key, so the two choices do not influence
    // each other. Six draws in ten take a key from the table.
    if (draw % 10 < 6)
        return kEditorKeys[second % kEditorCount];
    constexpr int kFirst = static_cast<int>(KeyCode::A);
    constexpr int kLast = static_cast<int>(KeyCode::F12);
    // Relies on the key codes from A to F12 being consecutive values; the + 1 makes F12 itself
    // reachable.
    const auto code =
        static_cast<KeyCode>(kFirst + static_cast<int>(second % (kLast - kFirst + 1)));
    // The modifiers come from higher bits than the ones that mostly decide the key: a `second` of
    // 0x500 gives (0x500 >> 8) % 8 = 5.
    return KeyPress(code, static_cast<unsigned>((second >> 8) % 8));
}

// Points exactly on any border count as inside.
bool insideWindow(Vec2 p, Size window) {
    return p.x >= 0 && p.y >= 0 && p.x <= window.width && p.y <= window.height;
}

// Walks the tree depth first and appends the world position of the centre of each control that
// would react to a tap. An invisible node hides its whole subtree, whatever its children say about
// themselves.
void collectPressable(const Node* node, Size window, std::vector<Vec2>& points) {
    if (!node->isVisible())
        return;
    Vec2 point;
    bool pressable = false;
    if (auto* item = dynamic_cast<const MenuItem*>(node)) {
        // An item counts only while it is enabled and sits directly in an enabled Menu.
        auto* menu = dynamic_cast<const Menu*>(item->parent());
        if (item->isEnabled() && menu && menu->isEnabled()) {
            const Rect box = item->rect();
            // The item's rectangle is in its parent's coordinates, so the menu does the
            // conversion, not the item.
            point = menu->convertToWorldSpace(Vec2(box.midX(), box.midY()));
            pressable = true;
        }
    } else if (auto* box = dynamic_cast<const CheckBox*>(node)) {
        const Size size = box->contentSize();
        point = box->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        pressable = box->isEnabled();
    } else if (auto* cell = dynamic_cast<const TableViewCell*>(node)) {
        const Size size = cell->contentSize();
        point = cell->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        pressable = true;
    }
    // A control whose centre lies outside the window, such as a cell scrolled out of view, is left
    // out, but its children are still visited.
    if (pressable && insideWindow(point, window))
        points.push_back(point);
    for (const Node* child : node->children())
        collectPressable(child, window, points);
}

// Uses units of 1024 * 1024 bytes: 1572864 bytes become "1.5 MB".
std::string megabytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

}  // namespace

// The seed is read from options_ because the parameter has already been moved from. Members are
// initialised in the order of their declaration, so options_ must be declared before state_.
Monkey::Monkey(Options options, Game game)
    : options_(std::move(options)), game_(std::move(game)), state_(options_.seed) {
    // A game that gives no way to name its screen is reported by the name of the running scene.
    if (!game_.screen) {
        game_.screen = [] { return Harness::sceneName(Stage::instance()->runningScene()); };
    }
    report_.seed = options_.seed;
}

Monkey::~Monkey() = default;

// Generator ------------------------------------------------------------------

uint64_t Monkey::next() {
    // This is SplitMix64. The state advances by a fixed odd step and the shifts and
    // multiplications scramble a copy of it, so the seed and the number of draws so far fix each
    // result. Adding, dropping or reordering a draw changes everything a seed plays afterwards.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales them to the range from 0 up
// to but not including 1. The weighted picks depend on 1 never coming out.
double Monkey::unit() {
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

// Folds the text into the trace with the FNV-1a hash, so two runs can be compared by one number.
// The hash is updated whether or not there is a journal.
void Monkey::note(const std::string& text) {
    for (const char c : text) {
        report_.trace ^= static_cast<unsigned char>(c);
        report_.trace *= 0x100000001b3ull;
    }
    // The closing space keeps the boundaries between notes in the hash: "ab" then "c" differs from
    // "a" then "bc".
    report_.trace ^= ' ';
    report_.trace *= 0x100000001b3ull;
    // The readable text is built only when a journal will receive it.
    if (options_.journal) {
        if (!eventText_.empty())
            eventText_ += ' ';
        eventText_ += text;
    }
}

// Positions enter the trace with one decimal, so 12.34 is noted as "12.3" and smaller differences
// do not show.
std::string Monkey::point(Vec2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f,%.1f", p.x, p.y);
    return text;
}

// Run ------------------------------------------------------------------------

Monkey::Report Monkey::run() {
    // The starting value of FNV-1a, which has to be in place before the first note().
    report_.trace = 0xcbf29ce484222325ull;
    const auto start = std::chrono::steady_clock::now();
    // Both counters may already stand above zero here, so the report holds the difference from
    // these readings.
    const uint64_t writesBefore = FileWriter::instance().writesDone();
    const uint64_t zoomsBefore = Stage::instance()->zoomGesturesUsed();
    bool going = boot();
    // The index is a member because frame() and observe() name the current event in the report.
    for (event_ = 0; going && event_ < options_.events; ++event_) {
        // An event may make the game quit. That is not a fault: the next event starts with a new
        // launch.
        if (Stage::instance()->hasEnded()) {
            going = boot();
            if (!going)
                break;
        }
        const Kind kind = pickKind();
        ++report_.eventKinds[kindName(static_cast<int>(kind))];
        // Cleared before the first note, so the journal gets the text of one event at a time.
        eventText_.clear();
        note(kindName(static_cast<int>(kind)));
        play(kind);
        // The screen reached is hashed too, so runs with equal input still get different traces
        // when the game responds differently.
        note("->");
        note(screen_);
        if (options_.journal)
            options_.journal(event_, eventText_);
        ++report_.events;
        if (options_.eventsPlayed)
            options_.eventsPlayed->store(report_.events);
        // A stop request is recorded as a fault, which leaves the loop by the usual way and still
        // lets the report be completed.
        if (options_.stopRequested && options_.stopRequested->load()) {
            report_.faults.push_back("stopped by a signal after " + std::to_string(report_.events) +
                                     " of " + std::to_string(options_.events) + " events");
        }
        going = report_.faults.empty();
        // These totals are otherwise worked out only at the end, so they are refreshed for the
        // report handed out here. With progressEvery at 100 this happens after events 100, 200 and
        // so on.
        if (options_.progress && options_.progressEvery > 0 &&
            report_.events % options_.progressEvery == 0) {
            report_.wallSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            report_.fileWrites = FileWriter::instance().writesDone() - writesBefore;
            report_.zoomGesturesUsed = Stage::instance()->zoomGesturesUsed() - zoomsBefore;
            options_.progress(report_);
        }
    }
    // observe() samples memory at plays 1, 2, 4, 8 and so on; this adds the last play unless it
    // was sampled already. Five plays give samples 1, 2, 4 and 5, while four give 1, 2 and 4.
    if (report_.plays > 0 &&
        (report_.playMemory.empty() || report_.playMemory.back().first != report_.plays)) {
        report_.playMemory.emplace_back(report_.plays, report_.lastPlayMemory);
    }
    // The stage is shut down before the final counts, so files finished during the shutdown are
    // included.
    harness_.reset();
    report_.fileWrites = FileWriter::instance().writesDone() - writesBefore;
    report_.zoomGesturesUsed = Stage::instance()->zoomGesturesUsed() - zoomsBefore;
    report_.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report_;
}

// Serves the first launch and each one after the game has quit. The old harness is destroyed
// before the new one is made, since plain assignment would build the second while the first still
// exists and only one may.
bool Monkey::boot() {
    // A later boot is a later launch: its wall clock goes on from the last one.
    harness_.reset();
    Harness::Options harness = options_.harness;
    // Works on a copy, so the configured epoch stays as it was. virtualSeconds covers all launches
    // so far: with an epoch of 1000 and 90 s played, the next launch starts at 1090.
    harness.epoch += report_.virtualSeconds;
    harness_ = std::make_unique<Harness>(harness);
    ++report_.boots;
    // These two belong to a single launch. Without the reset, a play entered right after a
    // relaunch could pass for the old one still going on.
    transitionFrames_ = 0;
    inPlay_ = false;
    if (!game_.boot(*harness_)) {
        report_.faults.push_back("boot " + std::to_string(report_.boots) + " failed");
        return false;
    }
    return true;
}

Monkey::Kind Monkey::pickKind() {
    const Scene* running = Stage::instance()->runningScene();
    // unit() is drawn only while a transition runs. The remaining three picks in ten go on below,
    // so transitions get ordinary input as well.
    if (running && running->isTransition() && unit() < kSettleChance)
        return Kind::Settle;
    double total = 0;
    for (const KindWeight& k : kKinds)
        total += k.weight;
    // Shortcut leaves both the total and the loop below when the game offers none. The two must
    // agree, or part of the range would belong to no kind.
    if (game_.shortcuts.empty())
        total -= kKinds[static_cast<int>(Kind::Shortcut)].weight;
    double draw = unit() * total;
    for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i) {
        if (static_cast<Kind>(i) == Kind::Shortcut && game_.shortcuts.empty())
            continue;
        // Takes the weights off the draw until it goes below zero. A draw of 40 becomes 4 after
        // tap-target (36) and -8 after tap-anywhere (12), so tap-anywhere is chosen.
        draw -= kKinds[i].weight;
        if (draw < 0 && kKinds[i].weight > 0)
            return static_cast<Kind>(i);
    }
    // Reached only if rounding leaves the draw at zero or just above after the last weight.
    return Kind::Wait;
}

void Monkey::play(Kind kind) {
    switch (kind) {
        case Kind::TapTarget:
            tap(target());
            break;
        case Kind::TapAnywhere:
            tap(anywhere());
            break;
        case Kind::Drag: {
            const Vec2 from = unit() < 0.5 ? target() : anywhere();
            // Some drags are short enough to count as taps.
            const Vec2 to = unit() < 0.3 ? from + Vec2(static_cast<float>(unit() * 16 - 8),
                                                       static_cast<float>(unit() * 16 - 8))
                                         : anywhere();
            drag(from, to, 1 + static_cast<long>(below(20)));
            break;
        }
        // Holds for 10 to 59 frames, up to about a second. If the stage ends meanwhile, no release
        // is queued.
        case Kind::LongPress: {
            const Vec2 at = unit() < 0.5 ? target() : anywhere();
            queue(TouchPhase::Began, at);
            if (!wait(10 + static_cast<long>(below(50))))
                return;
            queue(TouchPhase::Ended, at);
            frame();
            break;
        }
        case Kind::Wait:
            wait(1 + static_cast<long>(below(30)));
            break;
        // 180 to 1499 frames, which is 3 to 25 seconds of virtual time.
        case Kind::LongWait:
            wait(180 + static_cast<long>(below(1320)));
            break;
        case Kind::Key:
            key();
            break;
        case Kind::StrayTouch:
            strayTouch();
            break;
        // Two to six touches of arbitrary phases arrive in a single frame, so an end may come
        // without a beginning.
        case Kind::Crowd: {
            const long count = 2 + static_cast<long>(below(5));
            for (long i = 0; i < count; ++i) {
                const auto phase = static_cast<TouchPhase>(below(4));
                queue(phase, unit() < 0.5 ? target() : anywhere());
            }
            frame();
            break;
        }
        case Kind::Background: {
            harness_->enterBackground();
            const bool going = wait(1 + static_cast<long>(below(10)));
            // Called even when the wait was cut short, so the app is not left in the background;
            // only the closing frame depends on `going`.
            harness_->enterForeground();
            if (going)
                frame();
            break;
        }
        case Kind::Shortcut: {
            double total = 0;
            for (const Shortcut& s : game_.shortcuts)
                total += s.weight;
            double draw = unit() * total;
            // The last shortcut stands in when rounding lets no entry take the draw below zero.
            // The list is not empty here because pickKind() does not choose this kind otherwise.
            const Shortcut* chosen = &game_.shortcuts.back();
            for (const Shortcut& s : game_.shortcuts) {
                draw -= s.weight;
                if (draw < 0) {
                    chosen = &s;
                    break;
                }
            }
            ++report_.shortcuts;
            note(chosen->name);
            // The shortcut gets its randomness from the same generator, so the seed covers its
            // choices too.
            chosen->go(next());
            frame();
            break;
        }
        case Kind::Pinch:
            pinch();
            break;
        case Kind::Wheel: {
            const Vec2 at = anywhere();
            const float notches = static_cast<float>(unit() * 6 - 3);
            note("wheel " + point(at) + " " + std::to_string(notches));
            Stage::instance()->queueZoom(ZoomGesture::wheel(at, notches));
            frame();
            break;
        }
        case Kind::Settle:
            settle();
            break;
    }
}

// Events ---------------------------------------------------------------------

void Monkey::tap(Vec2 at) {
    queue(TouchPhase::Began, at);
    if (!wait(1 + static_cast<long>(below(3))))
        return;
    queue(TouchPhase::Ended, at);
    frame();
}

// Only notes and queues the touch; the caller has to run a frame to have it delivered. The names
// follow the order of TouchPhase.
void Monkey::queue(TouchPhase phase, Vec2 at) {
    static const char* const kPhases[] = {"began", "moved", "ended", "cancelled"};
    note(std::string(kPhases[static_cast<int>(phase)]) + " " + point(at));
    Stage::instance()->queueTouch(phase, at);
}

// Differs from frames() in that the count goes into the trace.
bool Monkey::wait(long count) {
    note(std::to_string(count));
    return frames(count);
}

void Monkey::drag(Vec2 from, Vec2 to, long steps) {
    note("drag " + std::to_string(steps));
    queue(TouchPhase::Began, from);
    if (!frame())
        return;
    for (long i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        // Sent without a note, since the start, end and step count already determine the moves.
        // With four steps they land at 0.25, 0.5, 0.75 and exactly 1 of the way.
        Stage::instance()->queueTouch(TouchPhase::Moved, from + (to - from) * f);
        if (!frame())
            return;
    }
    // One drag in ten is cancelled instead of released.
    queue(unit() < 0.1 ? TouchPhase::Cancelled : TouchPhase::Ended, to);
    frame();
}

// 'd' puts a finger down, 'm' moves it and any other letter lifts it. Like queue(), it runs no
// frame.
void Monkey::finger(char phase, int64_t id, Vec2 at) {
    note(std::string("finger ") + phase + std::to_string(id) + " " + point(at));
    FingerTracker& fingers = harness_->fingers();
    if (phase == 'd') {
        fingers.fingerDown(id, at);
    } else if (phase == 'm') {
        fingers.fingerMoved(id, at);
    } else {
        fingers.fingerUp(id, at);
    }
}

void Monkey::pinch() {
    // Two fingers, now and then a third, that spread or close and wander; they land and
    // are lifted a few frames apart, in either order, the first one sometimes moving alone.
    const Vec2 centre = unit() < 0.5 ? target() : anywhere();
    const auto spread = [this] { return static_cast<float>(unit() * 400); };
    const float side = spread();
    const Vec2 a = centre - Vec2(side / 2, 0), b = centre + Vec2(side / 2, 0);
    finger('d', 1, a);
    // In three of ten pinches the first finger rests alone for 1 to 10 frames before the second
    // lands.
    if (unit() < 0.3 && !frames(1 + static_cast<long>(below(10))))
        return;
    if (unit() < 0.2)
        finger('m', 1, a + Vec2(static_cast<float>(unit() * 40 - 20), 0));
    finger('d', 2, b);
    const bool third = unit() < 0.1;
    if (third)
        finger('d', 3, anywhere());
    if (!frame())
        return;
    const long steps = 1 + static_cast<long>(below(20));
    const Vec2 to = unit() < 0.5 ? centre : anywhere();
    const float toSide = spread();
    for (long i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        const Vec2 c = centre + (to - centre) * f;
        // The centre and the spread change together. Going from 100 to 300 in four steps, the
        // second step has a spread of 200, so each finger is 100 from the centre.
        const float s = side + (toSide - side) * f;
        harness_->fingers().fingerMoved(1, c - Vec2(s / 2, 0));
        harness_->fingers().fingerMoved(2, c + Vec2(s / 2, 0));
        if (!frame())
            return;
    }
    note("pinch " + std::to_string(steps) + " to " + point(to));
    const int64_t first = unit() < 0.5 ? 1 : 2;
    finger('u', first, to);
    // Zero frames is possible, and then both fingers are lifted within the same frame.
    if (!frames(static_cast<long>(below(5))))
        return;
    // The ids are 1 and 2, so 3 - first is the finger still down.
    finger('u', 3 - first, to);
    if (third)
        finger('u', 3, anywhere());
    frame();
}

void Monkey::key() {
    // Drawn in a statement of its own because C++ does not fix the order in which arguments are
    // evaluated; two next() calls in one argument list could swap between compilers.
    const uint64_t draw = next();
    const KeyPress press = randomKey(draw, next());
    note(press.name());
    Stage::instance()->queueKey(press);
    frame();
}

void Monkey::strayTouch() {
    // A phase alone (a Began is never ended by this event), or two beginnings
    // before one end.
    static const TouchPhase kAlone[] = {TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled,
                                        TouchPhase::Began};
    const Vec2 at = unit() < 0.5 ? target() : anywhere();
    // One more outcome than the table has entries: 0 to 3 send that phase alone, 4 sends the
    // double beginning.
    const uint64_t pick = below(std::size(kAlone) + 1);
    if (pick < std::size(kAlone)) {
        queue(kAlone[pick], at);
    } else {
        queue(TouchPhase::Began, at);
        queue(TouchPhase::Began, anywhere());
        queue(TouchPhase::Ended, at);
    }
    frame();
}

// Tests before each frame, so it stops as soon as the transition is over, and after 600 frames (10
// s) at the latest.
void Monkey::settle() {
    for (long i = 0; i < kSettleFrames; ++i) {
        const Scene* running = Stage::instance()->runningScene();
        if (!running || !running->isTransition())
            return;
        if (!frame())
            return;
    }
}

// Picks evenly among the controls on show and the game's own hotspots, and falls back to
// anywhere() when there are none.
Vec2 Monkey::target() {
    const Size window = Stage::instance()->windowSize();
    std::vector<Vec2> points = pressablePoints(Stage::instance()->runningScene(), window);
    if (game_.hotspots) {
        for (const Vec2 p : game_.hotspots()) {
            if (insideWindow(p, window))
                points.push_back(p);
        }
    }
    if (points.empty())
        return anywhere();
    // A little off the centre, as a finger would be.
    const Vec2 p = points[below(points.size())];
    return p + Vec2(static_cast<float>(unit() * 8 - 4), static_cast<float>(unit() * 8 - 4));
}

Vec2 Monkey::anywhere() {
    const Size window = Stage::instance()->windowSize();
    // In a window 960 wide, x runs from -40 to just under 1000.
    const double w = window.width + 2 * kOvershoot;
    const double h = window.height + 2 * kOvershoot;
    return Vec2(static_cast<float>(unit() * w - kOvershoot),
                static_cast<float>(unit() * h - kOvershoot));
}

// Frames ---------------------------------------------------------------------

bool Monkey::frame() {
    // Done before the clock starts, so waiting for files is reported by itself and does not make
    // the frame look slow.
    report_.longestFileWriteWaitMs =
        std::max(report_.longestFileWriteWaitMs, harness_->waitForFileWrites());
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    harness_->runFrame();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    report_.slowestFrameCpuMs = std::max(report_.slowestFrameCpuMs, threadCpuMs() - cpuStart);
    ++report_.frames;
    report_.virtualSeconds += Harness::kFrameSeconds;
    // observe() may replace screen_, so the old name is kept to report a slow frame during a
    // change as "A -> B".
    const std::string before = screen_;
    observe();
    // Each comparison adds 0 or 1 and the limits overlap: a 60 ms frame counts as over 17 and over
    // 50.
    report_.framesOver17Ms += ms > 1000.0 * Harness::kFrameSeconds;
    report_.framesOver50Ms += ms > 50;
    report_.framesOver100Ms += ms > 100;
    if (ms > report_.slowestFrameMs) {
        report_.slowestFrameMs = ms;
        report_.slowestFrameEvent = event_;
        report_.slowestFrameScreen = before == screen_ ? screen_ : before + " -> " + screen_;
    }
    // False tells the running event to queue nothing more.
    return !Stage::instance()->hasEnded() && report_.faults.empty();
}

// A count of zero runs nothing and returns true.
bool Monkey::frames(long count) {
    for (long i = 0; i < count; ++i) {
        if (!frame())
            return false;
    }
    return true;
}

void Monkey::observe() {
    EventLog& events = harness_->events();
    for (const Event& e : events.events()) {
        if (e.kind != "log")
            continue;
        ++report_.logLines;
        if (options_.journal)
            options_.journal(event_, "log " + e.text("text"));
    }
    // Emptied after each frame, so that no log line is counted twice and the record does not grow
    // over a long run.
    events.clear();

    std::string screen = game_.screen();
    // Before the first scene runs, e.g. when the app goes to the background at launch.
    if (screen.empty())
        screen = "(no scene)";
    ++report_.screenFrames[screen];
    if (View* view = Stage::instance()->view())
        report_.screenDrawCounts[screen].keepLargest(view->device().lastFrameCounts());
    // A visit is counted only when the name changes. screen_ survives a relaunch, so starting
    // again on the same screen adds no visit.
    if (screen != screen_) {
        ++report_.screenVisits[screen];
        screen_ = std::move(screen);
    }

    const Scene* running = Stage::instance()->runningScene();
    // Counts consecutive frames, and does not tell one transition from the next: two that follow
    // without a gap share one count.
    transitionFrames_ = running && running->isTransition() ? transitionFrames_ + 1 : 0;
    if (transitionFrames_ * Harness::kFrameSeconds > options_.longestTransitionSeconds) {
        report_.faults.push_back("event " + std::to_string(event_) + ": the transition to " +
                                 screen_ + " did not end in " +
                                 std::to_string(options_.longestTransitionSeconds) + " s");
    }

    const bool play = game_.isPlay && game_.isPlay();
    // Acts only on the first frame of a play, so memory is measured at the same moment each time
    // and can be compared across plays.
    if (play && !inPlay_) {
        const uint64_t memory = residentBytes();
        ++report_.plays;
        if (report_.plays == 1)
            report_.firstPlayMemory = memory;
        report_.lastPlayMemory = memory;
        report_.largestPlayMemory = std::max(report_.largestPlayMemory, memory);
        // True for powers of two only: 8 & 7 is 0, but 6 & 5 is 4. The list stays short however
        // many plays there are.
        if ((report_.plays & (report_.plays - 1)) == 0) {
            report_.playMemory.emplace_back(report_.plays, memory);
        }
    }
    inPlay_ = play;
}

// Queries --------------------------------------------------------------------

std::vector<Vec2> Monkey::pressablePoints(const Node* root, Size window) {
    std::vector<Vec2> points;
    if (root)
        collectPressable(root, window, points);
    return points;
}

// Counts only the time this thread spent on a processor, unlike the wall time of a frame, which
// also includes waiting. Returns 0 if the clock cannot be read.
double Monkey::threadCpuMs() {
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return 0;
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The file gives sizes in pages and the resident count is its second field, so the first is read
// just to pass it. For example, 25600 pages of 4096 bytes are 100 MB. Returns 0 where the file
// cannot be read.
uint64_t Monkey::residentBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident))
        return 0;
    const long page = sysconf(_SC_PAGESIZE);
    return resident * static_cast<uint64_t>(page > 0 ? page : 4096);
}

std::string Monkey::Report::text() const {
    std::ostringstream out;
    // Shared by the formatted lines below; snprintf cuts a longer line off at 255 characters,
    // which a very long screen name could cause.
    char line[256];
    std::snprintf(line, sizeof line,
                  "monkey: seed %llu, %ld events, %llu frames, %.1f s of virtual time, %.1f s of "
                  "wall time, %ld boots, %ld shortcuts, %ld log lines\n",
                  static_cast<unsigned long long>(seed), events,
                  static_cast<unsigned long long>(frames), virtualSeconds, wallSeconds, boots,
                  shortcuts, logLines);
    out << line;
    out << "events:";
    for (const auto& [kind, count] : eventKinds)
        out << " " << kind << " " << count << ";";
    out << "\nzoom gestures the game used (pinch steps, wheel turns): " << zoomGesturesUsed;
    out << "\nscreens (times entered, frames shown):\n";
    for (const auto& [screen, shown] : screenFrames) {
        // Looked up with find() because this method is const and operator[] could insert; a screen
        // without an entry prints 0.
        const auto visits = screenVisits.find(screen);
        out << "  " << screen << ": " << (visits == screenVisits.end() ? 0 : visits->second) << ", "
            << shown << "\n";
    }
    out << "the most one frame of a screen asked of the device (draw calls, texture binds, "
           "shader switches, texture uploads, textures made, render targets made):\n";
    for (const auto& [screen, most] : screenDrawCounts) {
        std::snprintf(line, sizeof line, "  %s: %u, %u, %u, %u, %u, %u\n", screen.c_str(),
                      most.drawCalls, most.textureBinds, most.shaderSwitches, most.textureUploads,
                      most.texturesMade, most.targetsMade);
        out << line;
    }
    std::snprintf(line, sizeof line,
                  "slowest frame: %.1f ms (event %ld, %s); most processor time in a frame: "
                  "%.1f ms; frames over 1/60 s: %llu, over 50 ms: %llu, over 100 ms: %llu\n",
                  slowestFrameMs, slowestFrameEvent, slowestFrameScreen.c_str(), slowestFrameCpuMs,
                  static_cast<unsigned long long>(framesOver17Ms),
                  static_cast<unsigned long long>(framesOver50Ms),
                  static_cast<unsigned long long>(framesOver100Ms));
    out << line;
    std::snprintf(line, sizeof line,
                  "files written: %llu; the longest wait between frames for them: %.1f ms\n",
                  static_cast<unsigned long long>(fileWrites), longestFileWriteWaitMs);
    out << line;
    out << "resident memory at the start of a play: " << plays << " plays";
    // With no plays there are no measurements, so only the count is printed.
    if (plays > 0) {
        out << ", first " << megabytes(firstPlayMemory) << ", last " << megabytes(lastPlayMemory)
            << ", largest " << megabytes(largestPlayMemory) << "\n ";
        for (const auto& [play, bytes] : playMemory)
            out << " play " << play << ": " << megabytes(bytes) << ";";
    }
    std::snprintf(line, sizeof line, "\ntrace %016llx\n", static_cast<unsigned long long>(trace));
    out << line;
    for (const std::string& fault : faults)
        out << "FAULT: " << fault << "\n";
    // The verdict depends on the faults alone; slow frames or memory growth are reported above but
    // do not change it.
    out << (faults.empty() ? "monkey: clean\n" : "monkey: faults found\n");
    return out.str();
}

}  // namespace engine
