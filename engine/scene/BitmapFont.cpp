#include "engine/scene/BitmapFont.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "engine/base/Utf8.h"

namespace engine {
namespace {

constexpr int kMaxPages = 256;

bool isMetric(int value) {
    return value >= -BitmapFont::kMaxMetric && value <= BitmapFont::kMaxMetric;
}

// Why a font metric is refused: "char 65 xadvance=9000 is beyond 8192 pixels".
std::string beyondLimit(const std::string& what, int value) {
    return what + "=" + std::to_string(value) + " is beyond " +
           std::to_string(BitmapFont::kMaxMetric) + " pixels";
}

// One line of the file: its tag and its key=value pairs.
struct Line {
    std::string_view tag;
    std::map<std::string_view, std::string_view, std::less<>> values;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits `text` into tag and pairs; false with *problem set on an unterminated quote.
bool splitLine(std::string_view text, Line* line, std::string* problem) {
    size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
    };
    skipBlanks();
    const size_t tagStart = pos;
    while (pos < text.size() && !isBlank(text[pos]))
        ++pos;
    line->tag = text.substr(tagStart, pos - tagStart);
    while (true) {
        skipBlanks();
        if (pos >= text.size())
            return true;
        const size_t keyStart = pos;
        while (pos < text.size() && !isBlank(text[pos]) && text[pos] != '=')
            ++pos;
        const std::string_view key = text.substr(keyStart, pos - keyStart);
        std::string_view value;
        if (pos < text.size() && text[pos] == '=') {
            ++pos;
            if (pos < text.size() && text[pos] == '"') {
                const size_t close = text.find('"', pos + 1);
                if (close == std::string_view::npos) {
                    *problem = "the value of \"" + std::string(key) + "\" has no closing quote";
                    return false;
                }
                value = text.substr(pos + 1, close - pos - 1);
                pos = close + 1;
            } else {
                const size_t valueStart = pos;
                while (pos < text.size() && !isBlank(text[pos]))
                    ++pos;
                value = text.substr(valueStart, pos - valueStart);
            }
        }
        line->values[key] = value;
    }
}

// The integer under `key`: nullopt when absent; *problem set when present but not a number.
std::optional<int> intValue(const Line& line, std::string_view key, std::string* problem) {
    auto it = line.values.find(key);
    if (it == line.values.end())
        return std::nullopt;
    const std::string_view text = it->second;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        *problem = std::string(line.tag) + " " + std::string(key) + "=\"" + std::string(text) +
                   "\" is not a whole number";
        return std::nullopt;
    }
    return value;
}

}  // namespace

BitmapFont* BitmapFont::parse(std::string_view text, const std::string& fontFile,
                              std::string* problem) {
    if (text.starts_with("BMF")) {
        *problem = "a binary BMFont file; only the text format is read";
        return nullptr;
    }
    if (text.starts_with("<?xml") || text.starts_with("<font")) {
        *problem = "an XML BMFont file; only the text format is read";
        return nullptr;
    }
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    const size_t slash = fontFile.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : fontFile.substr(0, slash + 1);

    std::unique_ptr<BitmapFont> font(new BitmapFont());
    bool seenCommon = false;
    int declaredPages = -1;
    std::string error;
    int lineNumber = 0;
    const auto fail = [&](const std::string& what) {
        *problem = lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " + what : what;
        return nullptr;
    };
    // Reads the integer under `key` into *out when present; false on a malformed number.
    Line line;
    const auto read = [&](std::string_view key, int* out) {
        std::optional<int> value = intValue(line, key, &error);
        if (value)
            *out = *value;
        return error.empty();
    };

    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        line = Line();
        if (!splitLine(raw, &line, &error))
            return fail(error);
        if (line.tag == "info") {
            auto face = line.values.find("face");
            if (face != line.values.end())
                font->face_ = std::string(face->second);
            if (!read("size", &font->size_))
                return fail(error);
        } else if (line.tag == "common") {
            seenCommon = true;
            if (!read("lineHeight", &font->lineHeight_) || !read("base", &font->base_) ||
                !read("pages", &declaredPages)) {
                return fail(error);
            }
            if (font->lineHeight_ <= 0)
                return fail("common has no positive lineHeight");
            if (!isMetric(font->lineHeight_))
                return fail(beyondLimit("common lineHeight", font->lineHeight_));
            if (!isMetric(font->base_))
                return fail(beyondLimit("common base", font->base_));
            if (declaredPages > kMaxPages) {
                return fail("common declares " + std::to_string(declaredPages) + " pages");
            }
        } else if (line.tag == "page") {
            int id = -1;
            if (!read("id", &id))
                return fail(error);
            if (id < 0 || id >= kMaxPages)
                return fail("page has no id from 0 to 255");
            auto file = line.values.find("file");
            if (file == line.values.end() || file->second.empty()) {
                return fail("page " + std::to_string(id) + " names no file");
            }
            if (font->pageFiles_.size() <= static_cast<size_t>(id))
                font->pageFiles_.resize(id + 1);
            font->pageFiles_[id] = folder + std::string(file->second);
        } else if (line.tag == "char") {
            int id = -1;
            Glyph g;
            if (!read("id", &id) || !read("x", &g.x) || !read("y", &g.y) ||
                !read("width", &g.width) || !read("height", &g.height) ||
                !read("xoffset", &g.xOffset) || !read("yoffset", &g.yOffset) ||
                !read("xadvance", &g.xAdvance) || !read("page", &g.page)) {
                return fail(error);
            }
            if (id < 0)
                return fail("char has no id");
            if (g.page < 0 || g.page >= kMaxPages) {
                return fail("char " + std::to_string(id) + " is on page " + std::to_string(g.page));
            }
            if (g.width < 0 || g.height < 0) {
                return fail("char " + std::to_string(id) + " has a negative size");
            }
            const std::pair<const char*, int> metrics[] = {{"x", g.x},
                                                           {"y", g.y},
                                                           {"width", g.width},
                                                           {"height", g.height},
                                                           {"xoffset", g.xOffset},
                                                           {"yoffset", g.yOffset},
                                                           {"xadvance", g.xAdvance}};
            for (const auto& [key, value] : metrics) {
                if (!isMetric(value))
                    return fail(beyondLimit("char " + std::to_string(id) + " " + key, value));
            }
            font->glyphs_[static_cast<char32_t>(id)] = g;
        } else if (line.tag == "kerning") {
            int first = -1, second = -1, amount = 0;
            if (!read("first", &first) || !read("second", &second) || !read("amount", &amount)) {
                return fail(error);
            }
            if (first < 0 || second < 0)
                return fail("kerning lacks its first or second char");
            if (!isMetric(amount))
                return fail(beyondLimit("kerning amount", amount));
            font->kernings_[pairKey(first, second)] = amount;
        } else if (line.tag.empty() || line.tag == "chars" || line.tag == "kernings") {
            // Counts only; the lines that follow say it all.
        } else if (lineNumber == 1) {
            return fail("not a BMFont text file (it starts with \"" +
                        std::string(line.tag.substr(0, 20)) + "\")");
        }
    }

    lineNumber = 0;
    if (!seenCommon)
        return fail("no common line (lineHeight)");
    for (const auto& [id, glyph] : font->glyphs_) {
        const size_t page = static_cast<size_t>(glyph.page);
        if (page >= font->pageFiles_.size() || font->pageFiles_[page].empty()) {
            return fail("char " + std::to_string(id) + " is on page " + std::to_string(page) +
                        ", which no page line names");
        }
    }
    return font.release();
}

const BitmapFont::Glyph* BitmapFont::glyph(char32_t character) const {
    auto it = glyphs_.find(character);
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BitmapFont::kerning(char32_t first, char32_t second) const {
    auto it = kernings_.find(pairKey(first, second));
    return it == kernings_.end() ? 0 : it->second;
}

int BitmapFont::layLine(std::string_view utf8, const GlyphVisitor& place) const {
    constexpr int64_t kPenLimit = std::numeric_limits<int>::max() / 2;
    const auto moved = [&](int64_t pen, int by) {
        return std::clamp<int64_t>(pen + by, -kPenLimit, kPenLimit);
    };
    int64_t pen = 0;
    char32_t previous = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t c;
        pos += Utf8::decode(utf8, pos, &c);
        const Glyph* g = glyph(c);
        if (!g)
            continue;
        if (previous)
            pen = moved(pen, kerning(previous, c));
        if (place)
            place(*g, static_cast<int>(pen));
        pen = moved(pen, g->xAdvance);
        previous = c;
    }
    return static_cast<int>(pen);
}

}  // namespace engine
