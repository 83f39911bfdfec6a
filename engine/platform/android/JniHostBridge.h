#pragma once

#if __has_include(<jni.h>)
#include <jni.h>

#include <string>

#include "engine/services/HostBridge.h"

namespace engine {

// The host bridge of the Android build: the host is the Java activity, and a
// host method is a static method with the JNI signature "()V" on the class
// named (slash-separated, "org/example/MainActivity"). Each call looks the
// class up, calls the method on the calling thread, and deletes the local
// class reference, so no local reference outlives a call. A class or method
// that the VM lacks is "not found": nothing is called and nothing is logged.
class JniHostBridge final : public HostBridge {
public:
    // `vm` must outlive the bridge. The game calls from its main thread, which
    // on Android is a thread the VM started, so class lookups see the app's own
    // classes; a thread unknown to the VM is attached for the call.
    explicit JniHostBridge(JavaVM* vm);

protected:
    bool callStaticMethod(const std::string& className, const std::string& methodName) override;

private:
    JavaVM* vm_;
};

}  // namespace engine

#endif
