// The game's native start-up hook on Android. SDL's Java glue, which
// AppActivity extends, loads libmain.so and calls SDL_main once, on the
// game's own thread (a thread it started from Java), before the first frame.
// The hook connects the engine to the activity and the Android log, creates
// the launch handler and runs the game until it ends.

#include <android/log.h>
#include <jni.h>
#include <SDL.h>

#include <string>
#include <string_view>

#include "AppDelegate.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/android/JniAnalytics.h"
#include "engine/platform/android/JniHostBridge.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace {

// The host's analytics logger (app/src/main/java/.../GameAnalytics.java).
const char* const kAnalyticsClass = "org/glimmerfind/game/GameAnalytics";
const char* const kAnalyticsMethod = "logEvent";
// The tag of the engine's log lines in the Android log.
const char* const kEngineLogTag = "Glimmerfind";

void logToAndroid(std::string_view line) {
    __android_log_print(ANDROID_LOG_INFO, kEngineLogTag, "%.*s", static_cast<int>(line.size()),
                        line.data());
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int SDL_main(int argc, char* argv[]) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    __android_log_print(ANDROID_LOG_DEBUG, "main",
                        "Glimmerfind start-up: activity %p, %d argument(s)",
                        static_cast<void*>(activity), argc);
    JavaVM* vm = nullptr;
    if (env)
        env->GetJavaVM(&vm);
    if (env && activity)
        env->DeleteLocalRef(activity);

    engine::Log::setStderrEnabled(false);
    engine::Log::addSink(logToAndroid);

    // AppActivity has unpacked the resources into files/Resources.
    const std::string storage = SDL_AndroidGetInternalStoragePath();
    auto& files = engine::FileUtils::instance();
    files.setBaseFolder(storage);
    files.mapSearchPath(AppDelegate::kResourceSearchPath, storage + "/Resources");
    engine::KeyValueStore::instance().setFilePath(storage + "/store.plist");

    engine::JniHostBridge host(vm);
    engine::HostBridge::setCurrent(&host);
    engine::JniAnalytics analytics(vm, kAnalyticsClass, kAnalyticsMethod);
    engine::Analytics::setCurrent(&analytics);

    int status = 0;
    {
        AppDelegate app;
        engine::SdlPlatform::Options options;
        options.fullscreen = true;
        engine::SdlPlatform platform(options);
        status = platform.run(app);
    }
    engine::Analytics::setCurrent(nullptr);
    engine::HostBridge::setCurrent(nullptr);
    return status;
}
