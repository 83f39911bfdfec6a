// The JNI analytics logger against a real Java VM and a test double of the
// host's logger (java/support/.../GameAnalytics.java).

#include <string>
#include <vector>

#include "engine/platform/android/JniAnalytics.h"
#include "engine/services/Analytics.h"
#include "JniFixture.h"

namespace {

using Strings = std::vector<std::string>;

// In the slash-separated form that FindClass() takes.
const char* const kLoggerClass = "org/glimmerfind/game/GameAnalytics";

class JniAnalyticsTest : public testsupport::JniFixture {
protected:
    void TearDown() override {
        // Done before the fixture is destroyed, and `logger` with it, so that the engine is not
        // left pointing at a dead logger.
        engine::Analytics::setCurrent(nullptr);
        JniFixture::TearDown();
    }
    // Makes a logger on `className` and `method` the current one.
    void useLogger(const char* className, const char* method) {
        // Replacing `logger` destroys the one before it, which is still current at that moment;
        // setCurrent() must therefore follow before any event is logged.
        logger = std::make_unique<engine::JniAnalytics>(vm(), className, method);
        engine::Analytics::setCurrent(logger.get());
    }

    std::unique_ptr<engine::JniAnalytics> logger;
};

TEST_F(JniAnalyticsTest, EveryEventReachesTheLoggerWithItsNameUnchanged) {
    struct Case {
        std::string sent;
        std::string received;
    };
    // Each malformed byte becomes one U+FFFD, which is EF BF BD: the two bytes left of the cut
    // sequence give two of them. The character beyond U+FFFF crosses Java as a surrogate pair,
    // which callForStrings() joins again. The string with a NUL is built with its length, 3,
    // because a plain literal would end after "a".
    const Case cases[] = {
        {"Play Button", "Play Button"},
        {"Exit Button", "Exit Button"},
        {"Share Facebook", "Share Facebook"},
        {"Share Twitter", "Share Twitter"},
        {"Share WhatsApp", "Share WhatsApp"},
        {"Caf\xC3\xA9 du Jardin", "Caf\xC3\xA9 du Jardin"},              // two-byte characters
        {"\xE5\xBA\xAD\xE5\x9C\x92", "\xE5\xBA\xAD\xE5\x9C\x92"},        // three-byte characters
        {"Star \xF0\x9F\x8C\x9F Night", "Star \xF0\x9F\x8C\x9F Night"},  // beyond U+FFFF
        {"", ""},
        {std::string("a\0b", 3), std::string("a\0b", 3)},  // NUL is a character like any other
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},        // malformed: U+FFFD
        {"cut \xE5\xBA", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},  // truncated sequence
    };
    useLogger(kLoggerClass, "logEvent");
    const int warningsBefore = vmWarnings();
    for (const Case& c : cases) {
        engine::Analytics::logEvent(c.sent);
        // Taking the events also empties the Java record, so each round sees its own event alone.
        EXPECT_EQ(takeEvents(), Strings{c.received}) << "sent: " << c.sent;
    }
    EXPECT_EQ(takeLogLines(), Strings{});
    EXPECT_EQ(vmWarnings(), warningsBefore) << vmOutput();
}

TEST_F(JniAnalyticsTest, AMissingLoggerDropsEventsAndSaysSoOnce) {
    struct Case {
        const char* className;
        const char* method;
        const char* why;
    };
    const Case cases[] = {
        {"org/glimmerfind/game/NoAnalytics", "logEvent", "no such class"},
        {kLoggerClass, "logEvents", "no such method"},
        {kLoggerClass, "takeEvents", "a method of another signature"},
    };
    const int warningsBefore = vmWarnings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        useLogger(c.className, c.method);
        // Three events but one log line are expected: the failure is reported once per logger.
        // Each case makes a new logger, so each case gets its own line.
        for (int i = 0; i < 3; i++)
            engine::Analytics::logEvent("Play Button");
        EXPECT_FALSE(env()->ExceptionCheck());
        EXPECT_EQ(takeEvents(), Strings{});
        const Strings lines = takeLogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], std::string("Analytics: ") + c.className + " has no static " +
                                c.method + "(String); events are dropped");
    }
    EXPECT_EQ(vmWarnings(), warningsBefore) << vmOutput();
}

TEST_F(JniAnalyticsTest, NoLocalReferenceOutlivesAnEvent) {
    useLogger(kLoggerClass, "logEvent");
    const int warnings = testsupport::JavaVm::instance().warningsOver(
        10000, [] { engine::Analytics::logEvent("Share WhatsApp"); });
    EXPECT_EQ(warnings, 0) << vmOutput();
    // Shows that the events did arrive; without this, a logger that dropped them all would also
    // give 0 warnings.
    EXPECT_EQ(takeEvents().size(), 10000u);
}

TEST_F(JniAnalyticsTest, NothingHoldsTheEventNamesOnceTheCallsReturn) {
    // A second measure, independent of the checker: a leaked local reference to
    // an event's String is a GC root, so the String would stay reachable.
    useLogger(kLoggerClass, "logEvent");
    // The frame keeps a leaked reference alive until it is popped, so the reachable Strings must
    // be counted before PopLocalFrame(). Counted after it, leaks would already be gone and the
    // result would be 0 either way.
    ASSERT_EQ(env()->PushLocalFrame(16), JNI_OK);
    for (int i = 0; i < 10000; i++)
        engine::Analytics::logEvent("Level " + std::to_string(i));
    const int reachable =
        testsupport::JavaVm::instance().callForInt(kLoggerClass, "stillReachable");
    env()->PopLocalFrame(nullptr);
    EXPECT_EQ(reachable, 0);
    EXPECT_EQ(takeEvents().size(), 10000u);

    // The same measure on a caller that keeps its reference.
    ASSERT_EQ(env()->PushLocalFrame(16), JNI_OK);
    // The control for the count above: `kept` is still a live local reference when
    // stillReachable() runs, so exactly 1 String must be found. A result of 0 here would mean that
    // the first half proves nothing.
    jclass cls = env()->FindClass(kLoggerClass);
    jmethodID logEvent = env()->GetStaticMethodID(cls, "logEvent", "(Ljava/lang/String;)V");
    jstring kept = env()->NewStringUTF("kept");
    env()->CallStaticVoidMethod(cls, logEvent, kept);
    ASSERT_FALSE(env()->ExceptionCheck());
    const int reachableKept =
        testsupport::JavaVm::instance().callForInt(kLoggerClass, "stillReachable");
    env()->PopLocalFrame(nullptr);
    EXPECT_EQ(reachableKept, 1);
    takeEvents();
}

}  // namespace
