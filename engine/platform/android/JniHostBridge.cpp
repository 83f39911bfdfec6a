/*
 * Looks a Java class up for one call and runs its static "()V" method; the result says whether the
 * method was found, not whether it succeeded.
 */
#include "engine/platform/android/JniHostBridge.h"

#if __has_include(<jni.h>)

#include "engine/base/Log.h"
#include "engine/platform/android/JavaClass.h"

namespace engine {

JniHostBridge::JniHostBridge(JavaVM* vm) : vm_(vm) {}

bool JniHostBridge::callStaticMethod(const std::string& className, const std::string& methodName) {
    const JavaClass host(vm_, className.c_str());
    const jmethodID method = host.staticMethod(methodName.c_str(), "()V");
    if (!method)
        return false;
    // A throwing method still counts as found, so the result stays true.
    if (!host.callStaticVoid(method, nullptr)) {
        Log::writef("Host method %s.%s threw; its exception was cleared", className.c_str(),
                    methodName.c_str());
    }
    return true;
}

}  // namespace engine

#endif
