/*
 * Looks up a Java class through JNI and calls its static void methods. The constructor obtains the
 * thread's JNIEnv, attaching the thread if needed, and the destructor undoes that. If any step
 * fails, class_ stays null and later calls return null or false.
 */
#include "engine/platform/android/JavaClass.h"

#if __has_include(<jni.h>)

namespace engine {

JavaClass::JavaClass(JavaVM* vm, const char* className) : vm_(vm) {
    if (!vm_)
        return;
    void* env = nullptr;
    jint status = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        status = vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr);
        // Only a thread attached here is detached later; one that was already attached is left so.
        attachedHere_ = status == JNI_OK;
    } else if (status == JNI_OK) {
        env_ = static_cast<JNIEnv*>(env);
    }
    if (status != JNI_OK) {
        env_ = nullptr;
        return;
    }
    // FindClass throws NoClassDefFoundError for an unknown name.
    class_ = env_->FindClass(className);
    if (clearException())
        class_ = nullptr;
}

JavaClass::~JavaClass() {
    // The local reference must go first, while the thread is still attached and env_ is valid.
    if (class_)
        env_->DeleteLocalRef(class_);
    if (attachedHere_)
        vm_->DetachCurrentThread();
}

jmethodID JavaClass::staticMethod(const char* name, const char* signature) const {
    if (!class_)
        return nullptr;
    // NoSuchMethodError for a missing name, another signature or an instance method.
    jmethodID method = env_->GetStaticMethodID(class_, name, signature);
    if (clearException())
        return nullptr;
    return method;
}

bool JavaClass::callStaticVoid(jmethodID method, const jvalue* arguments) const {
    if (!class_ || !method)
        return false;
    env_->CallStaticVoidMethodA(class_, method, arguments);
    if (!env_->ExceptionCheck())
        return true;
    env_->ExceptionDescribe();
    env_->ExceptionClear();
    return false;
}

// A pending exception must be cleared before most other JNI calls may be made.
bool JavaClass::clearException() const {
    if (!env_->ExceptionCheck())
        return false;
    env_->ExceptionClear();
    return true;
}

}  // namespace engine

#endif
