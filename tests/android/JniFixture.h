#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JavaVm.h"

namespace testsupport {

// Base of the JNI tests: the VM, the engine's log lines written during the
// test, and what the Java test doubles recorded.
class JniFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    JavaVM* vm() const { return JavaVm::instance().vm(); }
    JNIEnv* env() const { return JavaVm::instance().env(); }
    int vmWarnings() const { return JavaVm::instance().warnings(); }
    std::string vmOutput() const { return JavaVm::instance().output(); }

    // The host methods called since the last take ("name", or "name@thread"
    // off the main thread), oldest first.
    std::vector<std::string> takeHostCalls() const;
    // The analytics events delivered since the last take, oldest first.
    std::vector<std::string> takeEvents() const;
    // Engine log lines since the last take.
    std::vector<std::string> takeLogLines();

private:
    int sink_ = 0;
    std::vector<std::string> logLines_;
};

}  // namespace testsupport
