#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/AppLifecycle.h"
#include "engine/platform/Platform.h"

namespace engine {

class Application;
class SdlFontRasterizer;
class SdlWindow;

// The desktop platform: SDL windows, the mouse as one touch, SDL finger
// events as touches, and the frame loop paced by the animation interval.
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

    // run() in parts, for a host whose own loop calls for the frames (a browser's frame
    // callback): launch() as run() starts, returning 0 when frames may follow, else the exit
    // code; then step() once a frame, `dt` seconds after the last, until it returns false (the
    // game ended or the window closed); then finish().
    int launch(Application& app, const std::function<bool()>& afterLaunch = nullptr);
    bool step(Application& app, double dt);
    void finish();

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
    long long finger_ = -1;
};

}  // namespace engine
