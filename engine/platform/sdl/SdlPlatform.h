#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/AppLifecycle.h"
#include "engine/input/FingerTracker.h"
#include "engine/platform/Platform.h"

namespace engine {

class Application;
class SdlFontRasterizer;
class SdlWindow;

// The desktop platform: SDL windows, the mouse as one touch and its wheel as zoom gestures,
// a touch screen's fingers as a touch or a pinch (FingerTracker), a trackpad's pinch as zoom
// gestures, and the frame loop paced by the animation interval.
class SdlPlatform final : public Platform {
public:
    struct Options {
        int windowWidth = 960;
        int windowHeight = 640;
        bool fullscreen = false;
        std::string renderer;  // an SDL renderer's name; empty: SDL's choice
    };

    explicit SdlPlatform(Options options);
    ~SdlPlatform() override;

    std::unique_ptr<Window> createWindow(const std::string& title) override;
    double wallClockSeconds() const override;
    std::unique_ptr<AudioBackend> createAudioBackend(std::string* error) override;
    FontRasterizer* fontRasterizer() override;

    // Launches `app`, calls `afterLaunch` (which may refuse with false), and
    // runs frames until the game ends or the window is closed; returns the
    // process exit code.
    int run(Application& app, const std::function<bool()>& afterLaunch = nullptr);

private:
    void handleEvents(Application& app);

    Options options_;
    std::unique_ptr<SdlFontRasterizer> fonts_;
    SdlWindow* window_ = nullptr;  // owned by the view
    bool initialised_ = false;
    bool audioStarted_ = false;
    bool quit_ = false;
    AppLifecycle lifecycle_;
    bool pressed_ = false;
    FingerTracker fingers_;
};

}  // namespace engine
