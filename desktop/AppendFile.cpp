/*
 * Opens a file for appending in the constructor and flushes it after each write. If opening fails,
 * file_ stays null and append() does nothing; after a failed write the file stays open and the
 * next append tries again.
 */
#include "AppendFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/io/FileUtils.h"

AppendFile::AppendFile(const std::string& path, std::string consequence, Tell tell)
    : path_(path), consequence_(std::move(consequence)), tell_(std::move(tell)) {
    if (path_.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    std::string problem;
    file_ = engine::FileUtils::openRegularStream(path_, "a", &problem);
    if (!file_)
        tellOnce(problem);
}

AppendFile::~AppendFile() {
    if (file_)
        std::fclose(file_);
}

void AppendFile::append(std::string_view text) {
    if (!file_)
        return;
    // Cleared so that a failure setting no errno is not reported with an older one.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        tellOnce(std::string("cannot write (") + std::strerror(errno) + ")");
        std::clearerr(file_);
    }
}

void AppendFile::tellOnce(const std::string& problem) {
    if (told_ || !tell_)
        return;
    told_ = true;
    tell_(path_ + ": " + problem + "; " + consequence_);
}
