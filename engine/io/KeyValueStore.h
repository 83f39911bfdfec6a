#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/ValueDict.h"

namespace engine {

// Integers by text key (any text, the empty key included), kept in a file as an XML property
// list dictionary. Every setInteger that changes a value hands the whole file to the FileWriter,
// which writes it atomically off the frame, so a crash never damages what was stored and loses at
// most the change being written. A missing file is an empty store; a damaged one is reported in
// the log, the store starts empty, and the first write first keeps the damaged file beside it as
// "<name>.unreadable" (or "<name>.unreadable-2", ...). A file that cannot be read at all (a FIFO, a
// folder, a device, one without read permission) is reported, never written over: the store starts
// empty and lives in memory only.
class KeyValueStore final {
public:
    static KeyValueStore& instance();

    // Loads the store from path, dropping what was held before, once every write already asked
    // for has landed. The file's folder is created when the store first writes.
    void setFilePath(std::string path);
    const std::string& filePath() const { return filePath_; }

    int64_t getInteger(std::string_view key, int64_t fallback = 0) const;
    // Stores value under key and, when the value changed, queues the write of the file (a write
    // failure is logged when it comes back; the value stays held in memory).
    void setInteger(std::string_view key, int64_t value);

    // Writes the file and waits until it is on disk. Returns false, with a log line, when it
    // cannot be written.
    bool flush();

    // Forgets the file path and every value (tests).
    void reset();

private:
    KeyValueStore();
    // Hands the file's text to the FileWriter; a failure is logged, and *written (when given)
    // says, once the write is delivered, whether it landed. False when no text could be made.
    bool queueWrite(bool* written);
    // The file's text and its folder made, or nullopt with *error set.
    std::optional<std::string> prepareWrite(std::string* error) const;

    ~KeyValueStore();

    ValueDict values_;
    std::string filePath_;
    // Renames the damaged file aside; false, with a log line, when it cannot (the store then
    // lives in memory only).
    bool keepDamagedFileAside();

    bool readOnly_ = false;  // the file is there but cannot be read: it is never written
    bool damaged_ = false;   // the file was read but is damaged: kept aside before a write
};

}  // namespace engine
