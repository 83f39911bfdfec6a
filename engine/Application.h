#pragma once

namespace engine {

// Base of the game's launch handler. Creating one makes it the process's
// application; the platform calls the hooks.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* instance();

    // Set up the view and run the first scene; returns success.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app is hidden or minimised.
    virtual void applicationDidEnterBackground() = 0;
    // The app is shown again.
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
