/*
 * Serves the engine's platform calls without showing or playing anything: windows are hidden or
 * offscreen, sound goes to a silent backend, and the wall clock is the epoch plus the elapsed time
 * that the driver of the run adds. Size, renderer name and logging choice are kept at construction
 * and used when createWindow() opens a window.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/platform/headless/HeadlessWindow.h"
#include "engine/platform/sdl/SdlFontRasterizer.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/SilentAudioBackend.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(double epoch, int width, int height, std::string renderer,
                                   bool logDrivers)
    : epoch_(epoch),
      width_(width),
      height_(height),
      renderer_(std::move(renderer)),
      logDrivers_(logDrivers),
      fonts_(std::make_unique<SdlFontRasterizer>()) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

// The sound opened through this platform goes with it, so the next run starts silent and fresh.
HeadlessPlatform::~HeadlessPlatform() {
    // The audio engine is reached through instance() and is no member, so destroying the members
    // would not end it.
    AudioEngine::instance().end();
}

std::unique_ptr<Window> HeadlessPlatform::createWindow(const std::string& title) {
    std::string error;
    auto window = HeadlessWindow::open(title, width_, height_, renderer_, &error);
    if (!window) {
        Log::writef("Cannot draw with the %s renderer: %s", renderer_.c_str(), error.c_str());
        return nullptr;
    }
    if (logDrivers_)
        logDrivers(window->videoDriver(), window->sdlDevice().rendererName(), "none (silent)");
    return window;
}

bool HeadlessPlatform::resizeWindow(Window& window, int width, int height, std::string* error) {
    // The parameter admits other kinds of Window, so the cast checks the type; a foreign one is
    // refused, not resized.
    auto* headless = dynamic_cast<HeadlessWindow*>(&window);
    if (!headless) {
        if (error)
            *error = "not a headless window";
        return false;
    }
    return headless->resize(width, height, error);
}

double HeadlessPlatform::wallClockSeconds() const {
    return epoch_ + elapsed_;
}

std::unique_ptr<AudioBackend> HeadlessPlatform::createAudioBackend(std::string* error) {
    return std::make_unique<SilentAudioBackend>();
}

FontRasterizer* HeadlessPlatform::fontRasterizer() {
    return fonts_.get();
}

}  // namespace engine
