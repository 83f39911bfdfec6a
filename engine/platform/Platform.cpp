#include "engine/platform/Platform.h"

namespace engine {
namespace {
Platform* currentPlatform = nullptr;
}

Platform* Platform::current() { return currentPlatform; }

void Platform::setCurrent(Platform* platform) { currentPlatform = platform; }

}  // namespace engine
