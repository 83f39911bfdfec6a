/*
 * Starts a Java VM inside the test process and gives the tests a few helpers on top of raw JNI.
 * The VM prints through a hook that gathers its text and counts warning lines in one shared
 * record, guarded by a mutex; warnings(), output() and warningsOver() read that record. start()
 * has to succeed before the helpers that call into Java are used, because they work through the
 * environment it stores. Those helpers clear the exceptions they meet and release their local
 * references, so that they add nothing to what a test measures.
 */
#include "JavaVm.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace testsupport {
namespace {

// `pendingLine` holds the start of a line whose newline has not come yet; `text` keeps everything.
// All fields are used under `mutex`, as the VM may print from threads of its own.
struct VmOutput {
    std::mutex mutex;
    std::string text;
    std::string pendingLine;
    int warnings = 0;
};

// The VM takes the hook as a bare function pointer with no user data, so the hook's state has to
// be reachable without an argument.
VmOutput& vmOutput() {
    static VmOutput output;
    return output;
}

// The VM's "vfprintf" hook: every message it prints passes here, in pieces
// that are not always whole lines.
jint JNICALL collectVmOutput(FILE*, const char* format, va_list args) {
    char buffer[4096];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n <= 0)
        return n;
    VmOutput& out = vmOutput();
    const std::lock_guard<std::mutex> lock(out.mutex);
    // vsnprintf() returns the length the whole message needs, not what it stored. For a message of
    // 5000 characters `n` is 5000 while the buffer holds 4095 and the terminator, so the piece is
    // limited to 4095.
    const std::string piece(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
    out.text += piece;
    for (char c : piece) {
        if (c != '\n') {
            out.pendingLine.push_back(c);
            continue;
        }
        // Judged only once the newline arrives, so a prefix split over two pieces still counts:
        // "WARN" and then "ING in native\n" make one warning.
        if (out.pendingLine.starts_with("WARNING"))
            out.warnings++;
        out.pendingLine.clear();
    }
    return n;
}

// Java's UTF-16 as UTF-8 (JNI's own "modified UTF-8" differs beyond U+FFFF).
std::string toUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // Joins a surrogate pair and steps over its second half. For D83C DF1F this is 0x10000
            // + (0x3C << 10) + 0x31F = 0x1F31F, which the last branch below writes as F0 9F 8C 9F.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace

// Can be called before start(), or after it failed; vm() and env() are null then, which JniFixture
// checks.
JavaVm& JavaVm::instance() {
    static JavaVm vm;
    return vm;
}

bool JavaVm::start(const std::string& classPath, std::string* error) {
    JavaVm& self = instance();
    // The option table points into this string, so it must stay alive and unchanged until
    // JNI_CreateJavaVM() has returned.
    std::string classPathOption = "-Djava.class.path=" + classPath;
    JavaVMOption options[] = {
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {classPathOption.data(), nullptr},
        // The VM leaves the process's signals to the test runner.
        {const_cast<char*>("-Xrs"), nullptr},
        // System.gc() is then a full collection, which the reachability checks rely on.
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-Xmx128m"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&collectVmOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    // An option the VM does not know makes the start fail instead of being skipped, so the tests
    // cannot run without the settings they count on.
    args.ignoreUnrecognized = JNI_FALSE;
    const jint status = JNI_CreateJavaVM(&self.vm_, reinterpret_cast<void**>(&self.env_), &args);
    if (status != JNI_OK) {
        *error = "JNI_CreateJavaVM failed with " + std::to_string(status);
        self.vm_ = nullptr;
        self.env_ = nullptr;
        return false;
    }
    return true;
}

int JavaVm::warnings() const {
    VmOutput& out = vmOutput();
    const std::lock_guard<std::mutex> lock(out.mutex);
    return out.warnings;
}

std::string JavaVm::output() const {
    VmOutput& out = vmOutput();
    const std::lock_guard<std::mutex> lock(out.mutex);
    return out.text;
}

// Returns -1 when the frame cannot be made, which a caller expecting 0 warnings does not mistake
// for a good result. The count is a difference, so warnings from before the call do not matter,
// but those of other threads during it are included.
int JavaVm::warningsOver(int times, const std::function<void()>& action) const {
    if (env_->PushLocalFrame(16) != JNI_OK)
        return -1;
    const int before = warnings();
    for (int i = 0; i < times; i++)
        action();
    const int during = warnings() - before;
    env_->PopLocalFrame(nullptr);
    return during;
}

// The result is empty, with the exception cleared, when the class or the method is missing or the
// method throws.
std::vector<std::string> JavaVm::callForStrings(const char* className, const char* method) const {
    std::vector<std::string> result;
    jclass cls = env_->FindClass(className);
    if (!cls) {
        env_->ExceptionClear();
        return result;
    }
    jmethodID id = env_->GetStaticMethodID(cls, method, "()[Ljava/lang/String;");
    if (!id) {
        env_->ExceptionClear();
        env_->DeleteLocalRef(cls);
        return result;
    }
    auto array = static_cast<jobjectArray>(env_->CallStaticObjectMethod(cls, id));
    // Has to come straight after the call: going on to other JNI functions with an exception
    // pending is misuse, which the checker would report as a warning.
    if (env_->ExceptionCheck()) {
        env_->ExceptionClear();
    } else if (array) {
        const jsize n = env_->GetArrayLength(array);
        for (jsize i = 0; i < n; i++) {
            auto text = static_cast<jstring>(env_->GetObjectArrayElement(array, i));
            const jsize length = env_->GetStringLength(text);
            // The length counts UTF-16 units. Copying the region into a buffer of our own leaves
            // no VM memory to release.
            std::u16string utf16(static_cast<size_t>(length), u'\0');
            env_->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(utf16.data()));
            result.push_back(toUtf8(utf16));
            // Released in each round, because an array of thousands of elements would otherwise
            // exceed the local reference capacity and add warnings of its own.
            env_->DeleteLocalRef(text);
        }
        env_->DeleteLocalRef(array);
    }
    env_->DeleteLocalRef(cls);
    return result;
}

// Returns -1 when the class or the method is missing or the method throws, so -1 is of no use as a
// real result of the Java method.
int JavaVm::callForInt(const char* className, const char* method) const {
    jclass cls = env_->FindClass(className);
    if (!cls) {
        env_->ExceptionClear();
        return -1;
    }
    int result = -1;
    jmethodID id = env_->GetStaticMethodID(cls, method, "()I");
    if (id) {
        result = env_->CallStaticIntMethod(cls, id);
        if (env_->ExceptionCheck()) {
            env_->ExceptionClear();
            result = -1;
        }
    } else {
        env_->ExceptionClear();
    }
    env_->DeleteLocalRef(cls);
    return result;
}

}  // namespace testsupport
