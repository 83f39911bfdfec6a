/*
 * Works out two folder paths from the command line or the environment and keeps them as strings,
 * an empty one meaning no folder. Nothing here creates the folders or tests that they exist.
 */
#include "UserFolders.h"

#include <cstdlib>

namespace {

// Null, which getenv returns for an unset variable, counts as not absolute.
bool isAbsolute(const char* path) {
    return path && *path == '/';
}

// $<variable>/glimmerfind, else $HOME/<fallback>/glimmerfind; empty when neither is absolute.
std::string xdgFolder(const char* variable, const char* fallback) {
    // A relative value is passed over like an unset one, and HOME is tried next.
    if (const char* xdg = std::getenv(variable); isAbsolute(xdg))
        return std::string(xdg) + "/glimmerfind";
    if (const char* home = std::getenv("HOME"); isAbsolute(home))
        return std::string(home) + "/" + fallback + "/glimmerfind";
    return {};
}

}  // namespace

UserFolders UserFolders::find(const std::string& dataDir) {
    UserFolders folders;
    // A given folder is taken as it stands, relative or not.
    if (!dataDir.empty()) {
        folders.data_ = dataDir;
        folders.state_ = dataDir;
        return folders;
    }
    folders.data_ = xdgFolder("XDG_DATA_HOME", ".local/share");
    folders.state_ = xdgFolder("XDG_STATE_HOME", ".local/state");
    return folders;
}

std::string UserFolders::notice() const {
    std::string lost;
    if (state_.empty())
        lost = "the log and the analytics (no absolute XDG_STATE_HOME or HOME)";
    if (data_.empty())
        lost += std::string(lost.empty() ? "" : " and ") +
                "the key-value store (no absolute XDG_DATA_HOME or HOME)";
    if (lost.empty())
        return {};
    return "not written this run: " + lost + "; --data-dir DIR gives them a folder";
}
