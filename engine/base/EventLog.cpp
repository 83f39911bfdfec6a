/*
 * Collects events in memory and, when a file is open, also writes each one as a line of JSON.
 * record() sends an event to whichever log is active, stamping it with that log's clock or else
 * the stage time, and add() writes and stores it. The active log is a single shared pointer, so
 * activating one log replaces another.
 */
#include "engine/base/EventLog.h"

#include <charconv>
#include <cmath>

#include "engine/base/FloatText.h"
#include "engine/base/JsonString.h"
#include "engine/io/FileUtils.h"
#include "engine/Stage.h"

namespace engine {
namespace {

// Does not own the log; the destructor clears it through deactivate(), so it is not left dangling.
EventLog* activeLog = nullptr;

void appendNumber(std::string& out, double value) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    auto [end, ec] = FloatText::write(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

// Has one overload for each type of value, so std::visit picks the JSON form.
struct ValueWriter {
    std::string& out;
    void operator()(const std::string& s) const { JsonString::append(out, s); }
    void operator()(int64_t i) const { out += std::to_string(i); }
    void operator()(double d) const { appendNumber(out, d); }
    void operator()(bool b) const { out += b ? "true" : "false"; }
    void operator()(const std::vector<std::string>& list) const {
        out += '[';
        for (size_t i = 0; i < list.size(); ++i) {
            if (i)
                out += ',';
            JsonString::append(out, list[i]);
        }
        out += ']';
    }
};

}  // namespace

std::string Event::quoteJson(std::string_view text) {
    return JsonString::quoted(text);
}

const EventValue* Event::field(std::string_view key) const {
    // When a key occurs twice, the first one wins.
    for (const auto& [k, v] : fields) {
        if (k == key)
            return &v;
    }
    return nullptr;
}

std::string Event::text(std::string_view key) const {
    const EventValue* v = field(key);
    // A missing field and one that holds another type both give an empty string.
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string();
}

std::string Event::toJson() const {
    std::string out = "{\"t\":";
    // Stage time in frames of 1/60 s reads best rounded to the millisecond.
    appendNumber(out, std::round(t * 1000) / 1000);
    out += ",\"kind\":";
    JsonString::append(out, kind);
    for (const auto& [key, value] : fields) {
        out += ',';
        JsonString::append(out, key);
        out += ':';
        std::visit(ValueWriter{out}, value);
    }
    out += '}';
    return out;
}

EventLog::EventLog() = default;

EventLog::~EventLog() {
    deactivate();
    closeFile();
}

EventLog* EventLog::active() {
    return activeLog;
}

void EventLog::activate() {
    activeLog = this;
}

void EventLog::deactivate() {
    // A log that has been replaced must not switch off its successor.
    if (activeLog == this)
        activeLog = nullptr;
}

void EventLog::record(std::string kind, EventFields fields) {
    // With no active log the event is dropped before the clock is read.
    if (!activeLog)
        return;
    const double t = activeLog->clock_ ? activeLog->clock_() : Stage::instance()->time();
    activeLog->add(Event{t, std::move(kind), std::move(fields)});
}

bool EventLog::openFile(const std::string& path, std::string* error) {
    // The old file is closed first, so a failed open leaves no file and events are kept in memory
    // only.
    closeFile();
    file_ = FileUtils::openRegularStream(path, "w", error);
    return file_ != nullptr;
}

void EventLog::closeFile() {
    if (file_) {
        std::fclose(file_);
        // Cleared so that a second close, such as the destructor's, does nothing.
        file_ = nullptr;
    }
}

std::vector<Event> EventLog::eventsOfKind(std::string_view kind) const {
    std::vector<Event> result;
    for (const Event& e : events_) {
        if (e.kind == kind)
            result.push_back(e);
    }
    return result;
}

void EventLog::add(Event event) {
    if (file_) {
        const std::string line = event.toJson() + "\n";
        std::fwrite(line.data(), 1, line.size(), file_);
        // Flushing each line hands it to the system at once, so it is not lost in the buffer if
        // the program crashes.
        std::fflush(file_);
    }
    // Moved last, because toJson() above still needs the event's contents.
    events_.push_back(std::move(event));
}

}  // namespace engine
