/*
 * Surrounds each JNI test with a clean start and a check at the end: engine log lines are gathered
 * through a sink, the Java records are emptied first, and an exception left pending fails the
 * test.
 */
#include "JniFixture.h"

#include "engine/base/Log.h"

namespace testsupport {

void JniFixture::SetUp() {
    ASSERT_NE(vm(), nullptr) << "the Java VM did not start";
    sink_ = engine::Log::addSink([this](std::string_view line) { logLines_.emplace_back(line); });
    // The Java doubles keep their records as long as the VM lives, so what an earlier test left is
    // thrown away here.
    takeHostCalls();
    takeEvents();
}

void JniFixture::TearDown() {
    engine::Log::removeSink(sink_);
    // TearDown() also runs after a failed SetUp(), when env() may be null. Clearing the exception
    // keeps it from spoiling the next test on this thread.
    if (env() && env()->ExceptionCheck()) {
        ADD_FAILURE() << "a Java exception was left pending";
        env()->ExceptionClear();
    }
}

std::vector<std::string> JniFixture::takeHostCalls() const {
    return JavaVm::instance().callForStrings("org/glimmerfind/game/HostCalls", "take");
}

std::vector<std::string> JniFixture::takeEvents() const {
    return JavaVm::instance().callForStrings("org/glimmerfind/game/GameAnalytics", "takeEvents");
}

std::vector<std::string> JniFixture::takeLogLines() {
    std::vector<std::string> lines;
    lines.swap(logLines_);
    return lines;
}

}  // namespace testsupport
