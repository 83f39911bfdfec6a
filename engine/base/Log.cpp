/*
 * Passes each log line to stderr and then to the installed sinks in the order they were added, all
 * from one shared state.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool toStderr = true;
};

LogState& state() {
    // Built on first use, so logging works even during the static initialisation of other files.
    static LogState s;
    return s;
}

}  // namespace

void Log::write(std::string_view line) {
    auto& s = state();
    if (s.toStderr) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    // Copy: a sink may add or remove sinks.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) {
        // Working from the copy, a sink removed during this loop still gets the current line, and
        // one added gets the next.
        sink(line);
    }
}

void Log::writef(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // Measures the text first; this uses up the copy, leaving args for the real formatting.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(n));
    }
    va_end(args);
    write(text);
}

int Log::addSink(Sink sink) {
    auto& s = state();
    const int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    auto& sinks = state().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::setStderrEnabled(bool enabled) {
    state().toStderr = enabled;
}

}  // namespace engine
