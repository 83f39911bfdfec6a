#pragma once

namespace engine {

class Application;

// Moves the app between the foreground and the background: the one path that the platforms
// and the scripted runs share. Entering the background pauses every sound and then calls the
// app's hook (which stops the frames, and with them the game's clock, callbacks and actions);
// coming back calls the app's hook and resumes the sounds. A repeated move in the same
// direction does nothing.
class AppLifecycle final {
public:
    void enterBackground(Application& app);
    void enterForeground(Application& app);
    bool inBackground() const { return background_; }

private:
    bool background_ = false;
};

}  // namespace engine
