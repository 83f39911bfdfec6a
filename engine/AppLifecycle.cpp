/*
 * Filters repeated moves through one flag, so sound pauses and resumes alternate.
 */
#include "engine/AppLifecycle.h"

#include "engine/Application.h"
#include "engine/services/AudioEngine.h"

namespace engine {

void AppLifecycle::enterBackground(Application& app) {
    if (background_)
        return;
    // Set before the calls, so a nested enterBackground returns early.
    background_ = true;
    AudioEngine::instance().pauseAll();
    app.applicationDidEnterBackground();
}

void AppLifecycle::enterForeground(Application& app) {
    if (!background_)
        return;
    background_ = false;
    // The hook finishes before any sound resumes.
    app.applicationWillEnterForeground();
    AudioEngine::instance().resumeAll();
}

}  // namespace engine
