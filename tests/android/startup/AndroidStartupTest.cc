// The Android start-up hook (android/app/jni/src/AndroidMain.cpp), built for this machine with
// stand-ins for the Android log and SDL's Android calls, and run as SDL's Java glue runs it:
// once per activity, twice in a process that Android kept. The APK's assets are a folder named
// as the asset folder in the working directory, where SDL_RWFromFile looks for relative paths
// here as it looks among the assets on Android.
#include <gtest/gtest.h>
#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/android/startup/standins/android/log.h"
#include "tests/android/startup/standins/SdlAndroid.h"

namespace {

namespace fs = std::filesystem;

struct AndroidLogLine {
    std::string tag;
    std::string text;
};
std::vector<AndroidLogLine> androidLog;
std::string internalStorage;

}  // namespace

// The stand-ins' definitions, under the names the hook calls.
// NOLINTBEGIN(readability-identifier-naming)
extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
    char text[2048];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    androidLog.push_back({tag, text});
    // The run is ended as soon as it has shown its window, as a player closing the app would.
    if (std::string(text).starts_with("Audio driver:")) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    return 1;
}

extern "C" void* SDL_AndroidGetJNIEnv(void) {
    return nullptr;
}
extern "C" void* SDL_AndroidGetActivity(void) {
    return nullptr;
}
extern "C" const char* SDL_AndroidGetInternalStoragePath(void) {
    return internalStorage.c_str();
}
// NOLINTEND(readability-identifier-naming)

namespace {

class AndroidStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "glimmer-android-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        internalStorage = (folder_ / "files").string();
        fs::create_directories(internalStorage);
        fs::create_directory_symlink(fs::path(GLIMMER_SOURCE_DIR) / "Resources",
                                     folder_ / "GameResources");
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    // The Android log of one start of the hook, which must end normally.
    static std::vector<AndroidLogLine> start() {
        androidLog.clear();
        char name[] = "app_process";
        char* argv[] = {name, nullptr};
        EXPECT_EQ(SDL_main(1, argv), 0) << "the hook's status";
        return androidLog;
    }
    static size_t count(const std::vector<AndroidLogLine>& log, const std::string& tag,
                        const std::string& start) {
        size_t n = 0;
        for (const auto& line : log)
            n += line.tag == tag && line.text.starts_with(start);
        return n;
    }

    fs::path folder_;
    fs::path previous_;
};

TEST_F(AndroidStartupTest, EachStartInOneProcessSendsEachLineToTheAndroidLogOnce) {
    const auto first = start();
    const auto second = start();
    for (const auto* log : {&first, &second}) {
        EXPECT_EQ(count(*log, "main", "Glimmerfind start-up"), 1u) << "the hook's debug line";
        EXPECT_EQ(count(*log, "Glimmerfind", "Video driver:"), 1u)
            << "an engine line reaches the Android log once, at every start";
    }
    EXPECT_EQ(first.size(), second.size()) << "the second start logs what the first did";
}

TEST_F(AndroidStartupTest, TheFirstScreenIsReadFromTheAssetsInPlace) {
    const auto log = start();
    ASSERT_EQ(count(log, "Glimmerfind", "Video driver:"), 1u) << "the game started";
    for (const auto& line : log) {
        EXPECT_EQ(line.text.find("Cannot load"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("not found"), std::string::npos) << line.text;
    }
    EXPECT_FALSE(fs::exists(fs::path(internalStorage) / "Resources"))
        << "nothing is unpacked into the internal storage";
}

}  // namespace
