/*
 * Turns each delivered event name into one JSON line for an append file, and drops it when that
 * file is not open.
 */
#include "DesktopAnalytics.h"

#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/Stage.h"

DesktopAnalytics::DesktopAnalytics(const std::string& path)
    : file_(path, "the events are not kept", [](const std::string& sentence) {
          engine::Log::write("Analytics: cannot append to " + sentence);
      }) {}

DesktopAnalytics::~DesktopAnalytics() = default;

void DesktopAnalytics::deliver(const std::string& name) {
    if (!file_.isOpen())
        return;
    // The name gets no quotes here because quoteJson supplies them.
    file_.append("{\"time\":" + std::to_string(engine::Stage::instance()->wallClockSeconds()) +
                 ",\"event\":" + engine::Event::quoteJson(name) + "}\n");
}
