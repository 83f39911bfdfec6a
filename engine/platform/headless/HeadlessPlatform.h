#pragma once

#include <memory>
#include <string>

#include "engine/platform/Platform.h"

namespace engine {

class SdlFontRasterizer;

// No window anyone sees, no audio device, and a virtual clock: the wall clock starts at
// `epoch` and moves only with the frames the stage runs. Frames are drawn by the SDL renderer
// `renderer` names (software, without a display; opengl or opengles2 into a hidden window).
// With `logDrivers` the window's opening logs the drivers, as a desktop run's first lines.
class HeadlessPlatform final : public Platform {
public:
    static constexpr double kDefaultEpoch = 1767225600;  // 2026-01-01 00:00:00 UTC

    explicit HeadlessPlatform(double epoch = kDefaultEpoch, int width = 960, int height = 640,
                              std::string renderer = "software", bool logDrivers = false);
    ~HeadlessPlatform() override;

    std::unique_ptr<Window> createWindow(const std::string& title) override;
    // Makes `window` (one this platform made) `width` x `height` pixels, keeping its renderer
    // and textures, as a desktop window resized; false, with `error` set, when it cannot.
    static bool resizeWindow(Window& window, int width, int height, std::string* error);
    double wallClockSeconds() const override;
    // A silent backend that still tracks what plays.
    std::unique_ptr<AudioBackend> createAudioBackend(std::string* error) override;
    // Text is drawn exactly as on the desktop, through SDL_ttf.
    FontRasterizer* fontRasterizer() override;

    // The virtual clock: seconds since the start, moved on by the driver of
    // the run, frames or not.
    double elapsed() const { return elapsed_; }
    void advanceClock(double seconds) { elapsed_ += seconds; }

private:
    double epoch_;
    double elapsed_ = 0;
    int width_;
    int height_;
    std::string renderer_;
    bool logDrivers_;
    std::unique_ptr<SdlFontRasterizer> fonts_;
};

}  // namespace engine
