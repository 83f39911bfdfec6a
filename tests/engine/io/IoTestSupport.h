/*
 * Scoped helpers for tests that touch files and the log: one object records log lines, another
 * owns a temporary folder, and both undo their effect when destroyed. Tests build paths with the
 * folder's operator/, put files there with write() and read them back with readWholeFile().
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine::test {

// Collects the log lines written while it lives, and keeps stderr quiet meanwhile.
class LogCapture final {
public:
    LogCapture() {
        Log::setStderrEnabled(false);
        // The sink holds this, so the object must not be copied or moved, and the destructor takes
        // the sink away before lines_ is gone.
        id_ = Log::addSink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    ~LogCapture() {
        Log::removeSink(id_);
        Log::setStderrEnabled(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    std::string joined() const {
        std::string all;
        for (const auto& line : lines_) {
            all += line + "\n";
        }
        return all;
    }

private:
    int id_ = 0;
    std::vector<std::string> lines_;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder final {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "glimmer-io-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer it is given, so pattern must be writable and
        // holds the real name afterwards.
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload reports failure without throwing, which suits a destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    // Writes a file (creating its folders) and returns its path.
    std::string write(const std::string& relative, const std::string& contents) const {
        const std::filesystem::path file = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the contents are
        // written out before the path is returned.
        std::ofstream(file, std::ios::binary) << contents;
        return file.string();
    }

private:
    std::string path_;
};

// A file that cannot be opened gives an empty string.
inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

}  // namespace engine::test
