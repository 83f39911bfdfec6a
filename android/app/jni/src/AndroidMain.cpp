// The game's native start-up hook on Android. SDL's Java glue, which
// AppActivity extends, loads libmain.so and calls SDL_main on the game's own
// thread (a thread it started from Java), before the first frame: once per
// activity, so again when a new activity starts in a process Android kept.
// The hook connects the engine to the activity and the Android log, points the
// resources at the APK's assets, creates the launch handler and runs the game
// until it ends.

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
#include "engine/platform/sdl/SdlPackedFiles.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace {

// The host's analytics logger (app/src/main/java/.../GameAnalytics.java).
const char* const kAnalyticsClass = "org/glimmerfind/game/GameAnalytics";
const char* const kAnalyticsMethod = "logEvent";
// The tag of the engine's log lines in the Android log.
const char* const kEngineLogTag = "Glimmerfind";
// The APK's asset folder that holds the project's Resources/ (app/build.gradle packs it).
const char* const kAssetFolder = "GameResources";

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
    // Once per process: the log outlives the activity whose start added it.
    static const int androidSink [[maybe_unused]] = engine::Log::addSink(logToAndroid);

    // Resources are read in place from the APK's assets; the player's store is a file.
    static engine::SdlPackedFiles assets;
    const char* storagePath = SDL_AndroidGetInternalStoragePath();
    const std::string storage = storagePath ? storagePath : "";
    auto& files = engine::FileUtils::instance();
    files.setBaseFolder(storage);
    files.mapSearchPathToPackage(AppDelegate::kResourceSearchPath, kAssetFolder, assets);
    if (storage.empty())
        engine::Log::writef("No internal storage (%s): progress is not saved", SDL_GetError());
    else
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
