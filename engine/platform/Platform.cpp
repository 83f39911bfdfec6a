#include "engine/platform/Platform.h"

#include "engine/services/AudioBackend.h"

namespace engine {
namespace {
Platform* currentPlatform = nullptr;
}

Platform* Platform::current() {
    return currentPlatform;
}

void Platform::setCurrent(Platform* platform) {
    currentPlatform = platform;
}

std::unique_ptr<AudioBackend> Platform::createAudioBackend(std::string* error) {
    *error = "this platform has no sound";
    return nullptr;
}

}  // namespace engine
