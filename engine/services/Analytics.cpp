/*
 * Keeps one process-wide logger pointer; each named event is written to the event log first, then
 * handed to that logger if one is set.
 */
#include "engine/services/Analytics.h"

#include "engine/base/EventLog.h"

namespace engine {
namespace {
Analytics* currentLogger = nullptr;
}

Analytics* Analytics::current() {
    return currentLogger;
}

void Analytics::setCurrent(Analytics* logger) {
    currentLogger = logger;
}

void Analytics::logEvent(const std::string& name) {
    EventLog::record("analytics", {{"event", name}});
    if (currentLogger)
        currentLogger->deliver(name);
}

}  // namespace engine
