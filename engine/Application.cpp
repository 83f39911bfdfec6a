/*
 * Registers each new Application in a non-owning pointer, replacing the previous one.
 */
#include "engine/Application.h"

namespace engine {
namespace {
Application* currentApplication = nullptr;
}

Application::Application() {
    currentApplication = this;
}

Application::~Application() {
    // Destroying an older instance leaves a newer one registered.
    if (currentApplication == this)
        currentApplication = nullptr;
}

Application* Application::instance() {
    return currentApplication;
}

}  // namespace engine
