#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The engine's debug log. Every line goes to stderr (unless muted) and to
// every installed sink (the desktop log file, the headless event log, tests).
class Log final {
public:
    using Sink = std::function<void(std::string_view line)>;

    // Writes one line (no trailing newline needed).
    static void write(std::string_view line);
    // printf-style variant of write().
    static void writef(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Adds a sink; returns an id for removeSink().
    static int addSink(Sink sink);
    static void removeSink(int id);

    // Stops copying lines to stderr (tests keep their output readable).
    static void setStderrEnabled(bool enabled);
};

}  // namespace engine
