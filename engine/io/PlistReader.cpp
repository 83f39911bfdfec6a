/*
 * Turns property list text, bytes or a file into a PlistResult. All entry points end in the text
 * overload of parse, which checks the size, tries the quick reader and falls back to the full one.
 */
#include "engine/io/PlistReader.h"

#include <optional>

#include "engine/io/FileUtils.h"
#include "engine/io/FullPlistReader.h"
#include "engine/io/QuickPlistReader.h"

namespace engine {

PlistResult PlistReader::parse(std::string_view text, std::string_view sourceName) {
    // This check has to come first, since FullPlistReader leaves the size limit to its caller.
    // Exactly 67108864 bytes still pass.
    if (text.size() > kMaxBytes) {
        return {Value(), std::string(sourceName) + ": too large (" + std::to_string(text.size()) +
                             " bytes, the limit is " + std::to_string(kMaxBytes) + ")"};
    }
    // The quick reader gives a tree only where the full reader gives the same one.
    if (std::optional<Value> quick = QuickPlistReader::read(text)) {
        return {std::move(*quick), {}};
    }
    // An empty result from the quick reader is not yet an error; the full reader decides and words
    // the message.
    return FullPlistReader::read(text, sourceName);
}

PlistResult PlistReader::parse(std::span<const uint8_t> bytes, std::string_view sourceName) {
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                 sourceName);
}

PlistResult PlistReader::readFile(const std::string& path, std::string_view sourceName) {
    const std::string_view source = sourceName.empty() ? std::string_view(path) : sourceName;
    std::string problem;
    const std::optional<std::string> text = FileUtils::readFileAtPath(path, kMaxBytes, &problem);
    if (!text) {
        return {Value(), std::string(source) + ": " + problem};
    }
    return parse(std::string_view(*text), source);
}

}  // namespace engine
