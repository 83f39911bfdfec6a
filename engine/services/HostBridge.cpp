/*
 * Passes static-method calls to the one current bridge and records each with its outcome; without
 * a bridge nothing is called and the event says found is false.
 */
#include "engine/services/HostBridge.h"

#include "engine/base/EventLog.h"

namespace engine {
namespace {
HostBridge* currentBridge = nullptr;
}

HostBridge* HostBridge::current() {
    return currentBridge;
}

void HostBridge::setCurrent(HostBridge* bridge) {
    currentBridge = bridge;
}

bool HostBridge::call(const std::string& className, const std::string& methodName) {
    const bool found = currentBridge && currentBridge->callStaticMethod(className, methodName);
    EventLog::record("host", {{"class", className}, {"method", methodName}, {"found", found}});
    return found;
}

}  // namespace engine
