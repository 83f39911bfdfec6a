#pragma once

#include <memory>
#include <string>

#include "engine/AppLifecycle.h"
#include "engine/base/EventLog.h"
#include "engine/base/Geometry.h"
#include "engine/input/FingerTracker.h"

namespace engine {

class Application;
class HeadlessPlatform;
class KeyPress;
class Scene;

// Boots the real game on the headless platform with a virtual clock and
// drives it: frames of 1/60 s, touches in design units, screenshots, and a
// record of observable events (scene changes, log lines and whatever else
// the game records). One harness at a time; destroying it shuts the stage down.
class Harness final {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    struct Options {
        double epoch;
        int width = 960;
        int height = 640;
        // The SDL renderer that draws the frames: software (no display needed), opengl or
        // opengles2 (into a hidden window on the display SDL finds).
        std::string renderer = "software";
        // Whether opening the window logs the drivers, as a desktop run does first.
        bool logDrivers = false;
        Options();
    };

    explicit Harness(Options options = Options());
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Calls the launch hook; returns what it reported.
    bool boot(Application& app);

    // Runs one frame (time moves on even while the animation loop is stopped). The
    // file writes asked for before it are done first, as the time between two real frames
    // usually allows, so their results reach the game in the same frame of every run.
    void runFrame();
    // Waits for the file writes asked for so far (runFrame does this first); returns how
    // long it waited, in milliseconds.
    double waitForFileWrites();
    // Runs frames of 1/60 s covering `seconds` (rounded to whole frames).
    void advance(double seconds);

    // Touch phases; each runs one frame to deliver the input.
    void press(Vec2 location);
    void move(Vec2 location);
    void release(Vec2 location);
    // Press, one frame, release at the same point, one frame.
    void tap(Vec2 location);
    // Press at `from`, moves every frame along the line for `seconds`, release at `to`.
    void drag(Vec2 from, Vec2 to, double seconds);
    // Fingers on a touch screen, through the platforms' FingerTracker; each runs one frame.
    void fingerDown(int64_t id, Vec2 location);
    void fingerMove(int64_t id, Vec2 location);
    void fingerUp(int64_t id, Vec2 location);
    // Two fingers, side by side `fromSpread` apart about `from`, move every frame for
    // `seconds` until they are `toSpread` apart about `to`, and are lifted one frame apart.
    void pinch(Vec2 from, Vec2 to, float fromSpread, float toSpread, double seconds);
    // The fingers as the platforms track them, for input fed without a frame (the monkey).
    FingerTracker& fingers() { return fingers_; }
    // A turn of the mouse wheel by `notches` (positive: zoom in) with the pointer at `at`;
    // runs one frame.
    void wheel(Vec2 at, float notches);
    // A key press, delivered like the platform's; runs one frame.
    void key(const KeyPress& press);

    // The app is hidden / shown again, as the platform moves it (AppLifecycle).
    void enterBackground();
    void enterForeground();

    // The window is resized to `width` x `height` pixels, as a player drags it or moves it to
    // another display; the next frame draws at the new size. False, with `error` set, when
    // the window cannot be resized.
    bool resize(int width, int height, std::string* error);

    // Writes the last drawn frame as a PNG.
    bool screenshot(const std::string& path, std::string* error);

    EventLog& events() { return events_; }
    // The name under which a scene is reported: its own name if it has one,
    // else the class name of the layer that makes it.
    static std::string sceneName(const Scene* scene);

private:
    std::unique_ptr<HeadlessPlatform> platform_;
    EventLog events_;
    Application* app_ = nullptr;
    AppLifecycle lifecycle_;
    FingerTracker fingers_;
    int logSink_ = 0;
};

}  // namespace engine
