#pragma once

#if __has_include(<jni.h>)
#include <jni.h>

#include <string>

#include "engine/services/Analytics.h"

namespace engine {

// The analytics logger of the Android build: each event goes to a static
// method taking one String (JNI signature "(Ljava/lang/String;)V") of a Java
// class that the host sets up. The event name is UTF-8 and reaches Java
// unchanged, characters outside the Basic Multilingual Plane included;
// malformed bytes arrive as U+FFFD. Every local reference is deleted before
// the call returns.
class JniAnalytics final : public Analytics {
public:
    // `vm` must outlive the logger; className is slash-separated.
    JniAnalytics(JavaVM* vm, std::string className, std::string methodName);

    // The UTF-16 text Java receives for a UTF-8 name.
    static std::u16string toUtf16(const std::string& name);

protected:
    // Drops the event when the host lacks the logger (one log line, the first
    // time) and when the logger throws.
    void deliver(const std::string& name) override;

private:
    JavaVM* vm_;
    std::string className_;
    std::string methodName_;
    bool reportedMissing_ = false;
};

}  // namespace engine

#endif
