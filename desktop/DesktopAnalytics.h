#pragma once

#include <string>

#include "AppendFile.h"
#include "engine/services/Analytics.h"

// The desktop's analytics logger: one JSON line per event ({"time": seconds
// since 1970, "event": name}) appended to a file.
class DesktopAnalytics final : public engine::Analytics {
public:
    // Appends to `path` (its folder is made); logs once when it cannot open or write it. An
    // empty path keeps no events.
    explicit DesktopAnalytics(const std::string& path);
    ~DesktopAnalytics() override;
    DesktopAnalytics(const DesktopAnalytics&) = delete;
    DesktopAnalytics& operator=(const DesktopAnalytics&) = delete;

protected:
    void deliver(const std::string& name) override;

private:
    AppendFile file_;
};
