#pragma once

// The JNI glue is built where jni.h is on the include path: by the NDK, and on
// the desktop by the tests that run it in a real Java VM. Elsewhere this file
// and its source compile to nothing.
#if __has_include(<jni.h>)
#include <jni.h>

namespace engine {

// One Java class, looked up by its slash-separated name ("org/example/Main")
// for the length of one native call. It takes the calling thread's JNI
// environment (attaching the thread to the VM while the object lives when it
// is not attached yet), holds the local reference that the lookup returned and
// deletes it when it goes out of scope. No failure leaves a Java exception
// pending.
class JavaClass final {
public:
    JavaClass(JavaVM* vm, const char* className);
    ~JavaClass();
    JavaClass(const JavaClass&) = delete;
    JavaClass& operator=(const JavaClass&) = delete;

    // Whether the VM has the class.
    explicit operator bool() const { return class_ != nullptr; }
    // The environment of the calling thread; null when the VM cannot give one.
    JNIEnv* env() const { return env_; }

    // The static method with this name and JNI signature ("()V"), or null when
    // the class lacks it.
    jmethodID staticMethod(const char* name, const char* signature) const;

    // Calls a static method without result. An exception the method throws is
    // printed to the VM's error stream and cleared; returns false then.
    bool callStaticVoid(jmethodID method, const jvalue* arguments) const;

private:
    // Clears a pending exception; returns whether there was one.
    bool clearException() const;

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    jclass class_ = nullptr;
    bool attachedHere_ = false;
};

}  // namespace engine

#endif
