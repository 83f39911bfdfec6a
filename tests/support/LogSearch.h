#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EventLog.h"

namespace testsupport {

// Looks for a line among the "log" events of a run. Either way the result says what it found:
// the line that matched, or every line of the log, so that a failed EXPECT_TRUE or EXPECT_FALSE
// shows what was logged.
struct LogSearch {
    // The text of every log line, in order.
    static std::vector<std::string> lines(const engine::EventLog& log) {
        std::vector<std::string> texts;
        for (const engine::Event& e : log.eventsOfKind("log"))
            texts.push_back(e.text("text"));
        return texts;
    }

    // Success when a log line holds `part`.
    static ::testing::AssertionResult holding(const engine::EventLog& log,
                                              const std::string& part) {
        return search(lines(log), part, false);
    }

    // Success when a log line is exactly `line`.
    static ::testing::AssertionResult exactly(const engine::EventLog& log,
                                              const std::string& line) {
        return search(lines(log), line, true);
    }

    // Success when one of `texts` holds `part` (or, `whole`, is `part`).
    static ::testing::AssertionResult search(const std::vector<std::string>& texts,
                                             const std::string& part, bool whole) {
        for (const std::string& text : texts) {
            if (whole ? text == part : text.find(part) != std::string::npos)
                return ::testing::AssertionSuccess() << "the log line \"" << text << "\"";
        }
        ::testing::AssertionResult missing = ::testing::AssertionFailure();
        missing << "no log line " << (whole ? "is" : "holds") << " \"" << part << "\"; the log ("
                << texts.size() << " lines):";
        for (const std::string& text : texts)
            missing << "\n  " << text;
        return missing;
    }
};

}  // namespace testsupport
