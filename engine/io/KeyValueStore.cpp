/*
 * Keeps integers by text key in memory and mirrors them to one property list file. Loading parses
 * the whole file and takes its entries only if every one is an integer. A changed value turns the
 * complete dictionary back into text, which is queued on the shared FileWriter. Two flags steer
 * the writes: damaged_ makes the next write move the old file aside first, and readOnly_ holds
 * writes back until another path is set or the store is reset.
 */
#include "engine/io/KeyValueStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/FileWriter.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"
#include "engine/io/XmlText.h"

namespace engine {

KeyValueStore::KeyValueStore() = default;
KeyValueStore::~KeyValueStore() = default;

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    return store;
}

void KeyValueStore::setFilePath(std::string path) {
    // Queued writes must land before the file is examined: an earlier load would miss their
    // values, and the clean-up below could meet a temporary file still in use.
    FileWriter::instance().finishAll();
    filePath_ = std::move(path);
    values_.clear();
    readOnly_ = false;
    damaged_ = false;
    // A write killed before its rename leaves its temporary file; the stored file is whole.
    if (!filePath_.empty()) {
        if (const size_t removed = FileUtils::removeLeftoverTemporaries(filePath_)) {
            Log::write("KeyValueStore: removed " + std::to_string(removed) +
                       " temporary file(s) an interrupted write left beside " + filePath_);
        }
    }
    struct stat info {};
    if (filePath_.empty() || ::stat(filePath_.c_str(), &info) != 0) {
        return;  // nothing stored yet
    }
    std::string problem;
    const std::optional<std::string> text =
        FileUtils::readFileAtPath(filePath_, PlistReader::kMaxBytes, &problem);
    if (!text) {
        // Not even its bytes can be had: whatever the player stored there stays as it is.
        readOnly_ = true;
        Log::write("KeyValueStore: cannot read " + filePath_ + " (" + problem +
                   "); the store starts empty, lives in memory only and leaves the file as it is");
        return;
    }
    const PlistResult result = PlistReader::parse(std::string_view(*text), filePath_);
    if (!result.ok()) {
        problem = result.error;
    } else if (!result.value.isDictionary()) {
        problem = filePath_ + ": expected a <dict> of integers as the root value";
    } else {
        // One entry of another type rejects the whole file, so values_ never holds part of it. The
        // loop stops at the first such key, which is the one the log names.
        for (const auto& [key, value] : result.value.asDictionary()) {
            if (!value.isInteger()) {
                problem = filePath_ + ": the value of key " + XmlText::quoted(key) +
                          " is not an <integer>";
                break;
            }
        }
    }
    if (!problem.empty()) {
        damaged_ = true;
        Log::write("KeyValueStore: damaged file, starting empty: " + problem);
        return;
    }
    values_ = result.value.asDictionary();
}

int64_t KeyValueStore::getInteger(std::string_view key, int64_t fallback) const {
    const Value* value = values_.find(key);
    return value ? value->asInt(fallback) : fallback;
}

void KeyValueStore::setInteger(std::string_view key, int64_t value) {
    const Value* old = values_.find(key);
    // An equal value costs no write. An absent key is stored even when value is 0, because old is
    // then null and the comparison is skipped.
    if (old && old->asInt() == value) {
        return;
    }
    values_.set(key, Value(value));
    queueWrite(nullptr);
}

bool KeyValueStore::flush() {
    if (filePath_.empty()) {
        return true;  // a store without a file lives in memory only
    }
    if (readOnly_) {
        Log::write("KeyValueStore: " + filePath_ +
                   " is not written, since it could not be read; the values live in memory only");
        return false;
    }
    // The callback writes through the address of this local, so finishAll has to run before the
    // function returns. It stays false unless a result reports success.
    bool written = false;
    if (!queueWrite(&written))
        return false;
    FileWriter::instance().finishAll();
    return written;
}

bool KeyValueStore::queueWrite(bool* written) {
    if (filePath_.empty() || readOnly_) {
        return true;  // a store without a file, or whose file cannot be read, lives in memory
    }
    // A successful move clears damaged_, so it happens once per load. A failed one sets readOnly_:
    // this call returns false, while later calls stop at the check above and return true, which is
    // why flush tests readOnly_ itself.
    if (damaged_ && !keepDamagedFileAside())
        return false;
    std::string error;
    std::optional<std::string> text = prepareWrite(&error);
    if (!text) {
        Log::write("KeyValueStore: " + error);
        return false;
    }
    FileWriter::instance().write(filePath_, std::move(*text),
                                 [written](const FileWriter::Result& result) {
                                     if (written)
                                         *written = result.ok;
                                     if (!result.ok)
                                         Log::write("KeyValueStore: " + result.error);
                                 });
    return true;
}

std::optional<std::string> KeyValueStore::prepareWrite(std::string* error) const {
    std::optional<std::string> text = PlistWriter::write(Value(values_), error);
    if (!text) {
        *error = "cannot write " + filePath_ + ": " + *error;
        return std::nullopt;
    }
    const std::filesystem::path folder = std::filesystem::path(filePath_).parent_path();
    std::error_code ignored;
    if (!folder.empty()) {
        // The error code overload reports failure without throwing, and the code is dropped: only
        // a value that cannot be turned into text makes this function fail.
        std::filesystem::create_directories(folder, ignored);
    }
    return text;
}

bool KeyValueStore::keepDamagedFileAside() {
    std::string aside = filePath_ + ".unreadable";
    std::error_code error;
    // Renaming onto an existing file would replace it, so the loop looks for a free name:
    // ".unreadable", then ".unreadable-2", then ".unreadable-3". symlink_status does not follow
    // links, so a dangling link also counts as taken.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++n)
        aside = filePath_ + ".unreadable-" + std::to_string(n);
    if (::rename(filePath_.c_str(), aside.c_str()) != 0) {
        readOnly_ = true;
        Log::write("KeyValueStore: cannot keep the damaged " + filePath_ + " aside as " + aside +
                   " (" + std::strerror(errno) +
                   "); it is not written over, the values live in "
                   "memory only");
        return false;
    }
    damaged_ = false;
    Log::write("KeyValueStore: kept the damaged " + filePath_ + " as " + aside);
    return true;
}

void KeyValueStore::reset() {
    FileWriter::instance().finishAll();
    values_.clear();
    filePath_.clear();
    readOnly_ = false;
    damaged_ = false;
}

}  // namespace engine
