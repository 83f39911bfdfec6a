/*
 * Keeps the process-wide pointer to the current platform, supplies the soundless default for
 * platforms without audio, and logs the drivers in use.
 */
#include "engine/platform/Platform.h"

#include "engine/base/Log.h"
#include "engine/services/AudioBackend.h"

namespace engine {
namespace {
// Not owned: whoever sets a platform must keep it alive while it is current.
Platform* currentPlatform = nullptr;
}

Platform* Platform::current() {
    return currentPlatform;
}

void Platform::setCurrent(Platform* platform) {
    currentPlatform = platform;
}

// error must not be null.
std::unique_ptr<AudioBackend> Platform::createAudioBackend(std::string* error) {
    *error = "this platform has no sound";
    return nullptr;
}

void Platform::logDrivers(const std::string& video, const std::string& renderer,
                          const std::string& audio) {
    Log::writef("Video driver: %s", video.c_str());
    Log::writef("Renderer: %s", renderer.c_str());
    Log::writef("Audio driver: %s", audio.c_str());
}

}  // namespace engine
