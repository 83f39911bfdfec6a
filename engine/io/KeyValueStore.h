#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/ValueDict.h"

namespace engine {

// Integers by text key (any text, the empty key included), kept in a file as an XML property
// list dictionary. Every setInteger that changes a value writes the whole file through at once,
// atomically, so a crash never loses or damages what was stored. A missing file is an empty
// store; a damaged one is reported in the log and the store starts empty.
class KeyValueStore final {
public:
    static KeyValueStore& instance();

    // Loads the store from path, dropping what was held before. The file's folder is created
    // when the store first writes.
    void setFilePath(std::string path);
    const std::string& filePath() const { return filePath_; }

    int64_t getInteger(std::string_view key, int64_t fallback = 0) const;
    // Stores value under key and writes the file when the value changed (a write failure is
    // logged; the value stays held in memory).
    void setInteger(std::string_view key, int64_t value);

    // Writes the file now. Returns false, with a log line, when it cannot be written.
    bool flush();

    // Forgets the file path and every value (tests).
    void reset();

private:
    KeyValueStore();
    ~KeyValueStore();

    ValueDict values_;
    std::string filePath_;
};

}  // namespace engine
