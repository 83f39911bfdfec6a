#pragma once

#include <string>

namespace engine {

// The analytics logger: one named event per call. The host sets the logger
// that delivers them; headless runs record each as an `analytics` event.
class Analytics {
public:
    virtual ~Analytics() = default;

    static Analytics* current();
    static void setCurrent(Analytics* logger);

    // Sends one event through the current logger (if any).
    static void logEvent(const std::string& name);

protected:
    virtual void deliver(const std::string& name) = 0;
};

}  // namespace engine
