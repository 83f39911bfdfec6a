// The JNI host bridge against a real Java VM and a test double of the host
// activity (java/host/.../AppActivity.java) that notes every call.

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/android/JniHostBridge.h"
#include "engine/services/HostBridge.h"
#include "GameManager.h"
#include "JniFixture.h"

namespace {

using Strings = std::vector<std::string>;

const char* const kMissingClass = "org/glimmerfind/game/NoSuchActivity";

class JniHostBridgeTest : public testsupport::JniFixture {
protected:
    void SetUp() override {
        JniFixture::SetUp();
        bridge = std::make_unique<engine::JniHostBridge>(vm());
        engine::HostBridge::setCurrent(bridge.get());
    }
    void TearDown() override {
        // The bridge is destroyed with the fixture later on, so the engine must let go of it
        // first.
        engine::HostBridge::setCurrent(nullptr);
        JniFixture::TearDown();
    }

    std::unique_ptr<engine::JniHostBridge> bridge;
};

// Goes two ways to each Java method: straight through the bridge, then through the game's own
// request. The first shows that the method can be found, the second that the game asks for that
// very name.
TEST_F(JniHostBridgeTest, EveryHostMethodOfTheGameReachesJava) {
    struct Case {
        const char* method;
        std::function<void()> gameRequest;
        const char* logLine;
    };
    GameManager* gm = GameManager::instance();
    const Case cases[] = {
        {"showAdPopup", [gm] { gm->showAds(); }, "Add Show Requested"},
        {"FacebookIconClicked", [gm] { gm->ShareNetwork(Facebook); }, "Social Network Shared"},
        {"TwitterIconClicked", [gm] { gm->ShareNetwork(Twitter); }, "Social Network Shared"},
        {"WhatsAppIconClicked", [gm] { gm->ShareNetwork(WhatsApp); }, "Social Network Shared"},
    };
    const int warningsBefore = vmWarnings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_TRUE(engine::HostBridge::call(NativeActivityClassName, c.method));
        // The take empties the record, so the check after the game's request sees one call and not
        // two.
        EXPECT_EQ(takeHostCalls(), Strings{c.method}) << "the bridge's own call";
        EXPECT_EQ(takeLogLines(), Strings{}) << "the bridge logs nothing for a found method";

        c.gameRequest();
        EXPECT_EQ(takeHostCalls(), Strings{c.method}) << "the game's request";
        // This line comes from the game's side, as the bridge's own call has just been shown to
        // log nothing.
        EXPECT_EQ(takeLogLines(), Strings{c.logLine});
        EXPECT_FALSE(env()->ExceptionCheck());
    }
    EXPECT_EQ(vmWarnings(), warningsBefore) << vmOutput();
}

TEST_F(JniHostBridgeTest, WhatIsNoHostMethodIsNotFoundCallsNothingAndLogsNothing) {
    struct Case {
        const char* className;
        const char* method;
        const char* why;
    };
    // The lookup can miss in three ways: no method has the exact name, a method has it but is not
    // static, without arguments and without a result, or the class itself is missing.
    const Case cases[] = {
        {NativeActivityClassName, "InstagramIconClicked", "no method of that name"},
        {NativeActivityClassName, "showadpopup", "names are case-sensitive"},
        {NativeActivityClassName, "", "an empty name"},
        {NativeActivityClassName, "instanceOnly", "an instance method"},
        {NativeActivityClassName, "withArgument", "a static method with an argument"},
        {NativeActivityClassName, "withResult", "a static method with a result"},
        {kMissingClass, "showAdPopup", "no such class"},
    };
    const int warningsBefore = vmWarnings();
    // Stricter than the warning count: a stack trace printed for a failed lookup would not start
    // with "WARNING" but would still change this text.
    const std::string outputBefore = vmOutput();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(engine::HostBridge::call(c.className, c.method));
        EXPECT_EQ(takeHostCalls(), Strings{}) << "nothing was called";
        EXPECT_EQ(takeLogLines(), Strings{}) << "nothing was logged";
        EXPECT_FALSE(env()->ExceptionCheck()) << "the lookup's exception was cleared";
    }
    EXPECT_EQ(vmWarnings(), warningsBefore) << vmOutput();
    EXPECT_EQ(vmOutput(), outputBefore) << "the VM printed nothing either";
}

TEST_F(JniHostBridgeTest, AHostMethodThatThrowsWasFoundAndItsExceptionIsCleared) {
    const int warningsBefore = vmWarnings();
    // True means that the method was found and called, not that it ended normally.
    EXPECT_TRUE(engine::HostBridge::call(NativeActivityClassName, "throwing"));
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_EQ(takeHostCalls(), Strings{"throwing"});
    EXPECT_EQ(takeLogLines(),
              Strings{"Host method org/glimmerfind/game/AppActivity.throwing threw; its exception "
                      "was cleared"});

    // An exception still pending would get in the way of this second call, so its success confirms
    // the clean-up from the outside.
    EXPECT_TRUE(engine::HostBridge::call(NativeActivityClassName, "showAdPopup"))
        << "the next call works";
    EXPECT_EQ(takeHostCalls(), Strings{"showAdPopup"});
    EXPECT_EQ(vmWarnings(), warningsBefore) << vmOutput();
}

TEST_F(JniHostBridgeTest, AThreadTheVmDoesNotKnowIsAttachedForTheCallOnly) {
    bool found = false;
    // Starts as a value the test does not accept, so the last check passes only if GetEnv() really
    // reported the thread as detached.
    jint statusAfter = JNI_OK;
    std::thread caller([&] {
        found = engine::HostBridge::call(NativeActivityClassName, "showAdPopup");
        void* env = nullptr;
        // Asked on the calling thread itself and before it ends, since being attached is a state
        // of each thread; the main thread would always get JNI_OK.
        statusAfter = vm()->GetEnv(&env, JNI_VERSION_1_6);
    });
    // The thread writes `found` and `statusAfter` without a lock, so they may be read only after
    // the join.
    caller.join();
    EXPECT_TRUE(found);
    const Strings calls = takeHostCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].starts_with("showAdPopup@")) << calls[0] << " ran on another thread";
    EXPECT_EQ(statusAfter, JNI_EDETACHED) << "the bridge detached the thread it attached";
}

TEST_F(JniHostBridgeTest, NoLocalReferenceOutlivesACall) {
    // Each path runs often enough that one reference leaked per call would pass
    // the checker's threshold many times over. The throwing path prints a stack
    // trace per call, so it runs fewer times.
    struct Case {
        const char* path;
        const char* className;
        const char* method;
        int calls;
    };
    // One case for each way through the bridge, as each has its own references to release: the
    // class alone when the method is missing, neither when the class is missing, and an exception
    // as well when the method throws.
    const Case cases[] = {
        {"host method found", NativeActivityClassName, "WhatsAppIconClicked", 10000},
        {"method missing", NativeActivityClassName, "InstagramIconClicked", 10000},
        {"class missing", kMissingClass, "showAdPopup", 10000},
        {"host method throws", NativeActivityClassName, "throwing", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const int warnings = testsupport::JavaVm::instance().warningsOver(
            c.calls, [&] { engine::HostBridge::call(c.className, c.method); });
        EXPECT_EQ(warnings, 0) << vmOutput();
        // Without this, the 10000 found calls and the 200 throwing ones would still be in the Java
        // record and add to the 10000 counted at the end of the test.
        takeHostCalls();
        takeLogLines();
    }

    // All four host methods in turn, through the game.
    GameManager* gm = GameManager::instance();
    int round = 0;
    // `round` lives outside the action and so carries on between runs: 0, 1, 2 and 3 pick the four
    // methods in turn, and 10000 runs give each of them 2500 calls.
    const int warnings = testsupport::JavaVm::instance().warningsOver(10000, [&] {
        switch (round++ % 4) {
            case 0:
                gm->showAds();
                break;
            case 1:
                gm->ShareNetwork(Facebook);
                break;
            case 2:
                gm->ShareNetwork(Twitter);
                break;
            default:
                gm->ShareNetwork(WhatsApp);
                break;
        }
    });
    EXPECT_EQ(warnings, 0) << vmOutput();
    // Guards against an empty success: requests that never got to Java would leak nothing either.
    EXPECT_EQ(takeHostCalls().size(), 10000u) << "every call reached Java";
}

// Each FindClass() leaves one reference in the frame of warningsOver(), 200 in all against a
// planned capacity of 32 at first, so the checker has to speak up. If it did not, the zeros
// expected in the test above would say nothing about leaks.
TEST_F(JniHostBridgeTest, TheLeakCheckSeesOneLeakedReferencePerCall) {
    // The measure above, on a caller that forgets its class reference.
    const int warnings = testsupport::JavaVm::instance().warningsOver(
        200, [&] { env()->FindClass(NativeActivityClassName); });
    EXPECT_GT(warnings, 0);
}

}  // namespace
