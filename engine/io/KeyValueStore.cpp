#include "engine/io/KeyValueStore.h"

#include <sys/stat.h>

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
    FileWriter::instance().finishAll();
    filePath_ = std::move(path);
    values_.clear();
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
    const PlistResult result = PlistReader::readFile(filePath_);
    std::string problem;
    if (!result.ok()) {
        problem = result.error;
    } else if (!result.value.isDictionary()) {
        problem = filePath_ + ": expected a <dict> of integers as the root value";
    } else {
        for (const auto& [key, value] : result.value.asDictionary()) {
            if (!value.isInteger()) {
                problem = filePath_ + ": the value of key " + XmlText::quoted(key) +
                          " is not an <integer>";
                break;
            }
        }
    }
    if (!problem.empty()) {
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
    bool written = false;
    if (!queueWrite(&written))
        return false;
    FileWriter::instance().finishAll();
    return written;
}

bool KeyValueStore::queueWrite(bool* written) {
    if (filePath_.empty()) {
        return true;  // a store without a file lives in memory only
    }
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
        std::filesystem::create_directories(folder, ignored);
    }
    return text;
}

void KeyValueStore::reset() {
    FileWriter::instance().finishAll();
    values_.clear();
    filePath_.clear();
}

}  // namespace engine
