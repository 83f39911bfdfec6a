#pragma once

#include <jni.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// The OpenJDK VM the JNI tests run in: one per process, started through the
// invocation API with HotSpot's JNI checker on (-Xcheck:jni), on the class path
// of the Java test doubles. The checker prints a line starting with "WARNING"
// for every misuse it sees (a call with an exception pending, a result not
// checked for an exception) and whenever a thread's live local references
// exceed the planned capacity (32 at first, 32 more after each warning); the
// VM's printing goes through a hook here, which counts those lines.
class JavaVm final {
public:
    // Starts the VM on the calling thread; `classPath` is ':'-separated. The VM
    // then lives until the process exits: DestroyJavaVM would wait for every
    // thread still attached, and a thread left attached by a fault must fail
    // its test rather than hang the program.
    static bool start(const std::string& classPath, std::string* error);
    static JavaVm& instance();

    JavaVM* vm() const { return vm_; }
    // The environment of the thread that started the VM.
    JNIEnv* env() const { return env_; }

    // Lines starting with "WARNING" that the VM has printed so far.
    int warnings() const;
    // Everything the VM has printed so far.
    std::string output() const;

    // Runs `action` `times` times inside a local frame of its own and returns
    // the checker's warnings meanwhile. A local reference that an action leaks
    // stays live until the frame is popped, so a leak of one reference on a
    // path run a few dozen times already shows.
    int warningsOver(int times, const std::function<void()>& action) const;

    // Calls the static method `String[] method()` of the class and returns the
    // elements as UTF-8; deletes every local reference it made.
    std::vector<std::string> callForStrings(const char* className, const char* method) const;
    // Calls the static method `int method()` of the class.
    int callForInt(const char* className, const char* method) const;

private:
    JavaVm() = default;

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

}  // namespace testsupport
