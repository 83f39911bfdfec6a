/*
 * Turns property-list trees into one exact text form, so that our reader's results can be compared
 * as strings with those of Python's plistlib. canonicalJson() walks a Value recursively, while
 * plistlibJson() runs a script over a list of files and collects a line of text for each path. The
 * two agree only if the script writes the same form, so a change to appendJson() needs a matching
 * change in plist_to_json.py. The remaining functions find fixtures and build shell commands.
 */
#include "tests/engine/io/PlistJson.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/JsonString.h"

namespace engine::test {
namespace {

void appendHex(uint32_t value, int digits, std::string& out) {
    char buffer[16];
    // Pads with zeros to the given width, so byte 10 becomes "0a" and the bytes of a data value
    // cannot run together ambiguously.
    std::snprintf(buffer, sizeof buffer, "%0*x", digits, value);
    out += buffer;
}

// Each value except null is wrapped in an object that names its type. Integer 1 gives
// {"integer":1} while real 1 gives a "real" object, so a mix-up of types shows as a difference.
void appendJson(const Value& value, std::string& out) {
    switch (value.type()) {
        case Value::Type::Null:
            out += "null";
            break;
        case Value::Type::Bool:
            out += value.asBool() ? "{\"bool\":true}" : "{\"bool\":false}";
            break;
        case Value::Type::Integer:
            out += "{\"integer\":" + std::to_string(value.asInt()) + "}";
            break;
        case Value::Type::Real: {
            const double real = value.asDouble();
            uint64_t bits = 0;
            // The bits are compared instead of a decimal form, which avoids rounding and
            // differences in formatting: 1.0 gives 3ff0000000000000, and -0.0 differs from 0.0.
            // memcpy reads them without breaking aliasing rules.
            std::memcpy(&bits, &real, sizeof bits);
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(bits));
            out += "{\"real\":\"";
            // NaN has many bit patterns, so all of them are written as one word.
            out += std::isnan(real) ? "nan" : buffer;
            out += "\"}";
            break;
        }
        case Value::Type::String:
            out += "{\"string\":";
            JsonString::append(out, value.asString(), JsonString::NonAscii::Escape);
            out += "}";
            break;
        case Value::Type::Date:
            out += "{\"date\":\"";
            out += value.asDate();
            out += "\"}";
            break;
        case Value::Type::Data:
            out += "{\"data\":\"";
            for (const uint8_t byte : value.asData()) {
                appendHex(byte, 2, out);
            }
            out += "\"}";
            break;
        case Value::Type::Array: {
            out += "{\"array\":[";
            const char* separator = "";
            for (const Value& item : value.asArray()) {
                out += separator;
                appendJson(item, out);
                separator = ",";
            }
            out += "]}";
            break;
        }
        // Entries are written as an array of pairs in the dictionary's own order, so a different
        // order of keys also counts as a difference. One key "a" with integer 1 gives
        // {"dict":[["a",{"integer":1}]]}.
        case Value::Type::Dictionary: {
            out += "{\"dict\":[";
            const char* separator = "";
            for (const auto& [key, item] : value.asDictionary()) {
                out += separator;
                out += "[";
                JsonString::append(out, key, JsonString::NonAscii::Escape);
                out += ",";
                appendJson(item, out);
                out += "]";
                separator = ",";
            }
            out += "]}";
            break;
        }
    }
}

// Inside single quotes the shell leaves everything alone except the quote itself. That one closes
// the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

std::string canonicalJson(const Value& value) {
    std::string out;
    appendJson(value, out);
    return out;
}

std::vector<std::string> plistFixturePaths() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(GLIMMER_FIXTURES_DIR "/plist")) {
        if (entry.path().extension() == ".plist") {
            paths.push_back(entry.path().string());
        }
    }
    // directory_iterator gives entries in no set order, so sorting makes runs repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool haveCommand(const std::string& name) {
    // "command -v" exits with 0 only if the shell can find the name, and it does not run the
    // program.
    return std::system(("command -v " + shellQuoted(name) + " >/dev/null 2>&1").c_str()) == 0;
}

std::optional<std::map<std::string, std::string>> plistlibJson(
    const std::vector<std::string>& files) {
    if (!haveCommand("python3")) {
        return std::nullopt;
    }
    std::string command =
        "python3 " + shellQuoted(GLIMMER_SOURCE_DIR "/tests/engine/io/plist_to_json.py");
    for (const std::string& file : files) {
        command += ' ';
        command += shellQuoted(file);
    }
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return std::nullopt;
    }
    std::string output;
    std::array<char, 4096> buffer;
    size_t count;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.append(buffer.data(), count);
    }
    // The exit status is known only after closing. On failure the output is dropped whole, so a
    // partial result is not taken for a full one.
    if (::pclose(pipe) != 0) {
        return std::nullopt;
    }
    // Each line is a path, a tab and the JSON text. The first tab splits them, and a line without
    // a tab is ignored.
    std::map<std::string, std::string> result;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) {
            // A last line without a newline still counts: end becomes the size, and start then
            // passes it and ends the loop.
            end = output.size();
        }
        const std::string line = output.substr(start, end - start);
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) {
            result[line.substr(0, tab)] = line.substr(tab + 1);
        }
        start = end + 1;
    }
    return result;
}

}  // namespace engine::test
