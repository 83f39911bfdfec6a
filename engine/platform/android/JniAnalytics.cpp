/*
 * Hands each event name to a static Java method as a String: deliver() looks class and method up
 * afresh, turns the UTF-8 name into UTF-16 with toUtf16(), calls the method and frees the string.
 * A failure drops the event, and only a missing method is logged here, once per object.
 */
#include "engine/platform/android/JniAnalytics.h"

#if __has_include(<jni.h>)

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/platform/android/JavaClass.h"

namespace engine {

JniAnalytics::JniAnalytics(JavaVM* vm, std::string className, std::string methodName)
    : vm_(vm), className_(std::move(className)), methodName_(std::move(methodName)) {}

std::u16string JniAnalytics::toUtf16(const std::string& name) {
    std::u16string text;
    text.reserve(name.size());
    for (char32_t c : Utf8::toCodepoints(name)) {
        if (c < 0x10000) {
            text.push_back(static_cast<char16_t>(c));
        } else {
            // Example: U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give 0xD83D and
            // its lower ten, 0x200, give 0xDE00.
            c -= 0x10000;
            text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    return text;
}

void JniAnalytics::deliver(const std::string& name) {
    const JavaClass logger(vm_, className_.c_str());
    const jmethodID method = logger.staticMethod(methodName_.c_str(), "(Ljava/lang/String;)V");
    if (!method) {
        if (!reportedMissing_) {
            Log::writef("Analytics: %s has no static %s(String); events are dropped",
                        className_.c_str(), methodName_.c_str());
            reportedMissing_ = true;
        }
        return;
    }
    JNIEnv* env = logger.env();
    // NewString rather than NewStringUTF: JNI's "modified UTF-8" differs from
    // UTF-8 for characters beyond U+FFFF.
    const std::u16string utf16 = toUtf16(name);
    jstring text = env->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                                  static_cast<jsize>(utf16.size()));
    if (!text) {
        env->ExceptionClear();  // OutOfMemoryError
        return;
    }
    jvalue argument;
    argument.l = text;
    logger.callStaticVoid(method, &argument);
    // Reached after a throwing call too, as callStaticVoid() has cleared the exception; the
    // reference goes before `logger` leaves scope.
    env->DeleteLocalRef(text);
}

}  // namespace engine

#endif
