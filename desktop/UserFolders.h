#pragma once

#include <string>

// The folders the desktop game keeps its own files in: the XDG data folder (the key-value
// store) and state folder (the log, the analytics), or one folder for all (--data-dir).
class UserFolders final {
public:
    // One folder for everything when dataDir is not empty; else $XDG_DATA_HOME/glimmerfind and
    // $XDG_STATE_HOME/glimmerfind, with ~/.local/share and ~/.local/state where those are unset.
    // Only absolute paths count: an unset, empty or relative HOME or XDG variable gives no
    // folder, and nothing is written where it would have gone.
    static UserFolders find(const std::string& dataDir);

    // Empty when there is none.
    const std::string& data() const { return data_; }
    const std::string& state() const { return state_; }

    // What this run keeps nowhere for want of a folder, as a sentence for stderr; empty when
    // both folders are there.
    std::string notice() const;

private:
    std::string data_;
    std::string state_;
};
