#include "DesktopAnalytics.h"

#include <filesystem>

#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/Stage.h"

DesktopAnalytics::DesktopAnalytics(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    file_ = std::fopen(path.c_str(), "a");
    if (!file_)
        engine::Log::writef("Analytics: cannot append to %s; events are not kept", path.c_str());
}

DesktopAnalytics::~DesktopAnalytics() {
    if (file_)
        std::fclose(file_);
}

void DesktopAnalytics::deliver(const std::string& name) {
    if (!file_)
        return;
    const std::string line =
        "{\"time\":" + std::to_string(engine::Stage::instance()->wallClockSeconds()) +
        ",\"event\":" + engine::Event::quoteJson(name) + "}\n";
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}
