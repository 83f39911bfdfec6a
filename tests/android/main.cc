// Runs the JNI tests inside one OpenJDK VM, started before the first test on
// the main thread, on the class path of the Java test doubles this program was
// built with (GLIMMER_JAVA_CLASSPATH).

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "JavaVm.h"

namespace {

class JavaVmEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testsupport::JavaVm::start(GLIMMER_JAVA_CLASSPATH, &error)) << error;
        // The tests read log lines through sinks; stderr stays for the VM.
        engine::Log::setStderrEnabled(false);
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new JavaVmEnvironment);
    return RUN_ALL_TESTS();
}
