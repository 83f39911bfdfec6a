#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioBackend;
class FontRasterizer;
class Window;

// What the engine asks of the system it runs on. One platform is current at
// a time: the desktop's SDL platform or the headless one.
class Platform {
public:
    virtual ~Platform() = default;

    static Platform* current();
    static void setCurrent(Platform* platform);

    // Opens the window the view draws into.
    virtual std::unique_ptr<Window> createWindow(const std::string& title) = 0;
    // The wall clock, in seconds since 1970 (virtual in headless runs).
    virtual double wallClockSeconds() const = 0;
    // Opens the sound device; null with *error set when there is none.
    virtual std::unique_ptr<AudioBackend> createAudioBackend(std::string* error);
    // Opens TrueType fonts; null when the platform cannot draw text.
    virtual FontRasterizer* fontRasterizer() { return nullptr; }

    // The first lines of a run's log: what shows, draws and plays the game.
    static void logDrivers(const std::string& video, const std::string& renderer,
                           const std::string& audio);
};

}  // namespace engine
