#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A value in an event: text, a number, a flag, or a list of texts.
using EventValue = std::variant<std::string, int64_t, double, bool, std::vector<std::string>>;
using EventFields = std::vector<std::pair<std::string, EventValue>>;

// One observable thing the game did: what kind, when (seconds of stage
// time) and its details.
struct Event {
    double t = 0;
    std::string kind;
    EventFields fields;

    const EventValue* field(std::string_view key) const;
    // `text` as a JSON string literal, quotes included.
    static std::string quoteJson(std::string_view text);
    // The field as text ("" when absent or not text).
    std::string text(std::string_view key) const;
    std::string toJson() const;
};

// The record of observable events (scene changes, log lines, audio and host
// calls, analytics) that headless runs write as JSON lines and tests read.
// Recording is off unless a log is active; record() is then a no-op.
class EventLog final {
public:
    EventLog();
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // The active log, or null.
    static EventLog* active();
    // Makes this log the active one until deactivate() or destruction.
    void activate();
    void deactivate();

    // Records into the active log, if any.
    static void record(std::string kind, EventFields fields = {});

    // The time stamp of new events (by default the stage time).
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // Also writes every event as one JSON line to `path` (replaced when it is a regular file)
    // from now on. False, with *error set, when path cannot be written or is no regular file.
    bool openFile(const std::string& path, std::string* error = nullptr);
    void closeFile();

    const std::vector<Event>& events() const { return events_; }
    std::vector<Event> eventsOfKind(std::string_view kind) const;
    void clear() { events_.clear(); }

private:
    void add(Event event);
    std::vector<Event> events_;
    std::FILE* file_ = nullptr;
    std::function<double()> clock_;
};

}  // namespace engine
