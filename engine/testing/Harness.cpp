/*
 * Runs the engine on a headless platform, frame by frame in simulated time. The constructor
 * installs the platform, the event log and the hooks that feed it, and the destructor takes them
 * down again. Input methods queue a touch, key or zoom, or update the simulated fingers, and then
 * run a frame, so each call also moves the clock on. The background and foreground calls do
 * nothing until boot() has supplied the application.
 */
#include "engine/testing/Harness.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/Application.h"
#include "engine/base/Log.h"
#include "engine/input/ZoomGesture.h"
#include "engine/io/FileWriter.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/ImageFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "engine/View.h"

namespace engine {

Harness::Options::Options() : epoch(HeadlessPlatform::kDefaultEpoch) {}

Harness::Harness(Options options)
    : platform_(std::make_unique<HeadlessPlatform>(options.epoch, options.width, options.height,
                                                   options.renderer, options.logDrivers)) {
    Platform::setCurrent(platform_.get());
    events_.activate();
    HeadlessPlatform* platform = platform_.get();
    // Events take their time from the simulated clock. The lambda holds a plain pointer, so it may
    // be used only while platform_ lives.
    events_.setClock([platform] { return platform->elapsed(); });
    logSink_ = Log::addSink([](std::string_view line) {
        EventLog::record("log", {{"text", std::string(line)}});
    });
    Stage::instance()->setSceneObserver([](Scene* scene) {
        // Transitions reach this observer as scenes too; skipping them leaves just the scenes they
        // lead to in the event log.
        if (scene->isTransition())
            return;
        EventLog::record("scene", {{"name", sceneName(scene)}});
    });
}

Harness::~Harness() {
    // The stage goes first, while the platform, event log and sink are still in place, so anything
    // logged during shutdown is still recorded. The rest is undone in the reverse of the order it
    // was set up.
    Stage::instance()->shutdown();
    Log::removeSink(logSink_);
    events_.deactivate();
    Platform::setCurrent(nullptr);
}

std::string Harness::sceneName(const Scene* scene) {
    return scene ? scene->reportedName() : "";
}

bool Harness::boot(Application& app) {
    app_ = &app;
    return app.applicationDidFinishLaunching();
}

void Harness::runFrame() {
    // Writes queued by earlier frames are finished before this one starts, so what a frame finds
    // on disk does not depend on how fast the machine is.
    waitForFileWrites();
    // A stopped animation loop runs no frame, but the clock moves on.
    Stage::instance()->runFrame(kFrameSeconds);
    platform_->advanceClock(kFrameSeconds);
}

double Harness::waitForFileWrites() {
    const auto start = std::chrono::steady_clock::now();
    FileWriter::instance().waitUntilIdle();
    // This is real time in milliseconds, unrelated to the simulated clock, which does not move
    // during the wait.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void Harness::advance(double seconds) {
    // Rounds to the nearest whole frame, so a time shorter than half a frame runs none. The loop
    // also stops early once the stage has ended.
    const long frames = std::lround(seconds / kFrameSeconds);
    for (long i = 0; i < frames && !Stage::instance()->hasEnded(); ++i)
        runFrame();
}

void Harness::press(Vec2 location) {
    Stage::instance()->queueTouch(TouchPhase::Began, location);
    runFrame();
}

void Harness::move(Vec2 location) {
    Stage::instance()->queueTouch(TouchPhase::Moved, location);
    runFrame();
}

void Harness::release(Vec2 location) {
    Stage::instance()->queueTouch(TouchPhase::Ended, location);
    runFrame();
}

void Harness::tap(Vec2 location) {
    press(location);
    release(location);
}

void Harness::drag(Vec2 from, Vec2 to, double seconds) {
    press(from);
    // At least one step, so a drag of 0 seconds still moves and the division below never has a
    // zero divisor.
    const long steps = std::max(1L, std::lround(seconds / kFrameSeconds));
    for (long i = 1; i <= steps; ++i) {
        // Counting from 1 makes the last move land on the end point: 4 steps give 0.25, 0.5, 0.75
        // and 1. With the press and the release that drag takes 6 frames.
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        move(from + (to - from) * f);
    }
    release(to);
}

void Harness::fingerDown(int64_t id, Vec2 location) {
    fingers_.fingerDown(id, location);
    runFrame();
}

void Harness::fingerMove(int64_t id, Vec2 location) {
    fingers_.fingerMoved(id, location);
    runFrame();
}

void Harness::fingerUp(int64_t id, Vec2 location) {
    fingers_.fingerUp(id, location);
    runFrame();
}

void Harness::pinch(Vec2 from, Vec2 to, float fromSpread, float toSpread, double seconds) {
    auto finger = [](Vec2 centre, float spread, float side) {
        // Each finger sits half the spread from the centre, level with it: a centre at x 100 and a
        // spread of 40 give 80 and 120.
        return centre + Vec2(side * spread / 2, 0);
    };
    fingerDown(1, finger(from, fromSpread, -1));
    fingerDown(2, finger(from, fromSpread, 1));
    const long steps = std::max(1L, std::lround(seconds / kFrameSeconds));
    for (long i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        const Vec2 centre = from + (to - from) * f;
        const float spread = fromSpread + (toSpread - fromSpread) * f;
        // Both fingers are moved directly, not through fingerMove(), which would run a frame
        // between them and show a spread with one finger still at its old place.
        fingers_.fingerMoved(1, finger(centre, spread, -1));
        fingers_.fingerMoved(2, finger(centre, spread, 1));
        runFrame();
    }
    // The fingers lift one after the other, so there is a frame with only the second one down.
    fingerUp(1, finger(to, toSpread, -1));
    fingerUp(2, finger(to, toSpread, 1));
}

void Harness::wheel(Vec2 at, float notches) {
    Stage::instance()->queueZoom(ZoomGesture::wheel(at, notches));
    runFrame();
}

void Harness::key(const KeyPress& press) {
    Stage::instance()->queueKey(press);
    runFrame();
}

void Harness::enterBackground() {
    if (app_)
        lifecycle_.enterBackground(*app_);
}

void Harness::enterForeground() {
    if (app_)
        lifecycle_.enterForeground(*app_);
}

bool Harness::resize(int width, int height, std::string* error) {
    View* view = Stage::instance()->view();
    if (!view) {
        if (error)
            *error = "no view";
        return false;
    }
    return HeadlessPlatform::resizeWindow(view->window(), width, height, error);
}

bool Harness::screenshot(const std::string& path, std::string* error) {
    View* view = Stage::instance()->view();
    if (!view) {
        if (error)
            *error = "no view";
        return false;
    }
    // No frame is run here, so the picture holds what the device has from drawing done before the
    // call.
    return ImageFile::savePng(view->device().readPixels(), path, error);
}

}  // namespace engine
