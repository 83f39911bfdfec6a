#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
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
        // The window class (X11's WM_CLASS, Wayland's app id) the desktop matches the window
        // with its launcher by; empty: SDL's. A class the environment already sets stands.
        std::string windowClass;
        // The window's icon as PNG bytes, which must outlive the platform; empty: none.
        std::span<const uint8_t> windowIcon;
    };

    explicit SdlPlatform(Options options);
    ~SdlPlatform() override;

    std::unique_ptr<Window> createWindow(const std::string& title) override;
    double wallClockSeconds() const override;
    std::unique_ptr<AudioBackend> createAudioBackend(std::string* error) override;
    FontRasterizer* fontRasterizer() override;

    // The video driver SDL started ("x11", "wayland", "offscreen", ...); empty when it started
    // none.
    std::string videoDriver() const;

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
    FingerTracker fingers_;
};

}  // namespace engine
