// Stand-in for the NDK's <android/log.h>: what the start-up hook calls of it. The test defines
// __android_log_print and records each line.
#pragma once

// The NDK's own names.
// NOLINTBEGIN(readability-identifier-naming)
enum android_LogPriority {
    ANDROID_LOG_UNKNOWN = 0,
    ANDROID_LOG_DEFAULT,
    ANDROID_LOG_VERBOSE,
    ANDROID_LOG_DEBUG,
    ANDROID_LOG_INFO,
    ANDROID_LOG_WARN,
    ANDROID_LOG_ERROR,
    ANDROID_LOG_FATAL,
    ANDROID_LOG_SILENT,
};

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
// NOLINTEND(readability-identifier-naming)
