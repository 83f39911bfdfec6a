#pragma once

#include "engine/Application.h"

// The launch handler: sets up the view, the frame interval and the resource
// search path, and runs the splash scene. Holds no state of its own.
class AppDelegate final : public engine::Application {
public:
    // The one resource search path entry; the file utilities resolve it
    // against their base folder unless it is mapped to another folder.
    static constexpr const char* kResourceSearchPath = "../../Resources";
    static constexpr const char* kTitle = "Glimmerfind Game";

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
