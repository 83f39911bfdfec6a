#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// A regular file that text is appended to, flushed after every append: the desktop's log and
// analytics. Its folder is made when missing. When it cannot be opened (its folder is a file or
// read-only, it is a FIFO or a device) or a write fails (the disk is full), `tell` hears it once,
// in a sentence naming the file and the problem; the game goes on without the file.
class AppendFile final {
public:
    using Tell = std::function<void(const std::string& sentence)>;

    // An empty path keeps nothing and tells nothing. `consequence` ends the sentence ("the events
    // are not kept").
    AppendFile(const std::string& path, std::string consequence, Tell tell);
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    void append(std::string_view text);

private:
    void tellOnce(const std::string& problem);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string consequence_;
    Tell tell_;
    bool told_ = false;
};
