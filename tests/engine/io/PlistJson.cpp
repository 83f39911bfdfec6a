#include "tests/engine/io/PlistJson.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine::test {
namespace {

void appendHex(uint32_t value, int digits, std::string& out) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*x", digits, value);
    out += buffer;
}

// json.dumps(ensure_ascii=True): short escapes, \u00XX for other control characters and DEL,
// \uXXXX (surrogate pairs beyond the BMP) for everything outside ASCII.
void appendJsonString(std::string_view text, std::string& out) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c >= 0x80) {
            const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            uint32_t code = c & (0x7F >> length);
            for (size_t k = 1; k < length && i + k < text.size(); ++k) {
                code = (code << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
            }
            if (code >= 0x10000) {
                code -= 0x10000;
                out += "\\u";
                appendHex(0xD800 + (code >> 10), 4, out);
                out += "\\u";
                appendHex(0xDC00 + (code & 0x3FF), 4, out);
            } else {
                out += "\\u";
                appendHex(code, 4, out);
            }
            i += length;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += "\\u";
                    appendHex(c, 4, out);
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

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
            std::memcpy(&bits, &real, sizeof bits);
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(bits));
            out += "{\"real\":\"";
            out += std::isnan(real) ? "nan" : buffer;
            out += "\"}";
            break;
        }
        case Value::Type::String:
            out += "{\"string\":";
            appendJsonString(value.asString(), out);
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
        case Value::Type::Dictionary: {
            out += "{\"dict\":[";
            const char* separator = "";
            for (const auto& [key, item] : value.asDictionary()) {
                out += separator;
                out += "[";
                appendJsonString(key, out);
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
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool haveCommand(const std::string& name) {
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
    if (::pclose(pipe) != 0) {
        return std::nullopt;
    }
    std::map<std::string, std::string> result;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) {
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
