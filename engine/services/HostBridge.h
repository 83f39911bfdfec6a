#pragma once

#include <string>

namespace engine {

// The way to the host application that runs the game (the Android activity,
// or the desktop shell): calls a static method without arguments or result,
// by class and method name. One bridge is current at a time.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    static HostBridge* current();
    static void setCurrent(HostBridge* bridge);

    // Calls the method through the current bridge and reports whether the host
    // has it. Headless runs record every call as a `host` event.
    static bool call(const std::string& className, const std::string& methodName);

protected:
    // Looks the method up and calls it; false when there is no such method.
    virtual bool callStaticMethod(const std::string& className, const std::string& methodName) = 0;
};

}  // namespace engine
