/*
 * Parses BMFont text into glyph, kerning and page tables, then uses them to measure and place
 * lines of text. parse walks the text line by line; readLine splits each one with splitLine and
 * passes it by tag to a read helper that refuses bad numbers. The first problem ends the parse,
 * its message travelling up through the problem pointers. glyphsHavePages runs last because it
 * needs the page lines of the whole file. After that the tables no longer change: glyph, kerning
 * and layLine only read them.
 */
#include "engine/scene/BitmapFont.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <memory>

#include "engine/base/Utf8.h"

namespace engine {
namespace {

// Limits page ids to 0 through 255, which also caps how far one large id can make readLine grow
// pageFiles_.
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
    // The views point into the text given to parse, so a Line must not outlive it; whatever the
    // font keeps is copied out or converted first.
    std::string_view tag;
    std::map<std::string_view, std::string_view, std::less<>> values;
};

// '\r' counts as blank so that "\r\n" line ends leave no stray character on the last value.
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
    // Each round consumes at least one character, of a key or the '=', so the loop ends. For `page
    // id=0 file="a b.png"` the tag is page, id maps to 0 and file to a b.png. A key without '='
    // gets an empty value, and a repeated key keeps its last one.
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

// Reads the integer under `key` into *out when present; false with *problem set when present
// but not a number.
bool readInt(const Line& line, std::string_view key, int* out, std::string* problem) {
    auto it = line.values.find(key);
    // An absent key leaves *out untouched, so callers preset it with a default, or with -1 where
    // absence must be noticed.
    if (it == line.values.end())
        return true;
    const std::string_view text = it->second;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: from_chars stops at the first character that does not fit, so "12px"
    // yields 12 with end short of the text, while an empty or out-of-range number sets error.
    if (error != std::errc() || end != text.data() + text.size()) {
        *problem = std::string(line.tag) + " " + std::string(key) + "=\"" + std::string(text) +
                   "\" is not a whole number";
        return false;
    }
    *out = value;
    return true;
}

// Refuses the binary and XML BMFont formats; false with *problem set.
bool isTextFormat(std::string_view text, std::string* problem) {
    if (text.starts_with("BMF")) {
        *problem = "a binary BMFont file; only the text format is read";
        return false;
    }
    if (text.starts_with("<?xml") || text.starts_with("<font")) {
        *problem = "an XML BMFont file; only the text format is read";
        return false;
    }
    return true;
}

// An "info" line: the face, when named, and the size, when given.
bool readInfo(const Line& line, std::string* face, int* size, std::string* problem) {
    auto named = line.values.find("face");
    if (named != line.values.end())
        *face = std::string(named->second);
    return readInt(line, "size", size, problem);
}

// A "common" line: the line height, base and page count given, checked with what earlier
// common lines gave.
bool readCommon(const Line& line, int* lineHeight, int* base, int* pages, std::string* problem) {
    if (!readInt(line, "lineHeight", lineHeight, problem) ||
        !readInt(line, "base", base, problem) || !readInt(line, "pages", pages, problem)) {
        return false;
    }
    // The values carry over between common lines, so a missing key keeps the earlier number. A
    // first common line without lineHeight still finds 0 here and is refused.
    if (*lineHeight <= 0)
        *problem = "common has no positive lineHeight";
    else if (!isMetric(*lineHeight))
        *problem = beyondLimit("common lineHeight", *lineHeight);
    else if (!isMetric(*base))
        *problem = beyondLimit("common base", *base);
    else if (*pages > kMaxPages)
        *problem = "common declares " + std::to_string(*pages) + " pages";
    // Success is read off the message, so *problem must be empty on entry; parse passes a fresh
    // string for each line.
    return problem->empty();
}

// A "page" line: names the picture of page *id, relative to the font's folder.
bool readPage(const Line& line, int* id, std::string_view* file, std::string* problem) {
    if (!readInt(line, "id", id, problem))
        return false;
    // A missing id is still the caller's -1, so this range test catches it too.
    if (*id < 0 || *id >= kMaxPages) {
        *problem = "page has no id from 0 to 255";
        return false;
    }
    auto named = line.values.find("file");
    if (named == line.values.end() || named->second.empty()) {
        *problem = "page " + std::to_string(*id) + " names no file";
        return false;
    }
    *file = named->second;
    return true;
}

// A "char" line: the glyph of character *id, every metric within kMaxMetric.
bool readChar(const Line& line, int* id, BitmapFont::Glyph* g, std::string* problem) {
    if (!readInt(line, "id", id, problem) || !readInt(line, "x", &g->x, problem) ||
        !readInt(line, "y", &g->y, problem) || !readInt(line, "width", &g->width, problem) ||
        !readInt(line, "height", &g->height, problem) ||
        !readInt(line, "xoffset", &g->xOffset, problem) ||
        !readInt(line, "yoffset", &g->yOffset, problem) ||
        !readInt(line, "xadvance", &g->xAdvance, problem) ||
        !readInt(line, "page", &g->page, problem)) {
        return false;
    }
    // Only the id is required: other missing keys stay 0, giving an empty glyph on page 0.
    if (*id < 0) {
        *problem = "char has no id";
        return false;
    }
    const std::string name = "char " + std::to_string(*id);
    if (g->page < 0 || g->page >= kMaxPages) {
        *problem = name + " is on page " + std::to_string(g->page);
        return false;
    }
    // isMetric accepts negative numbers, which offsets may have, so sizes need their own sign
    // test.
    if (g->width < 0 || g->height < 0) {
        *problem = name + " has a negative size";
        return false;
    }
    const std::pair<const char*, int> metrics[] = {{"x", g->x},
                                                   {"y", g->y},
                                                   {"width", g->width},
                                                   {"height", g->height},
                                                   {"xoffset", g->xOffset},
                                                   {"yoffset", g->yOffset},
                                                   {"xadvance", g->xAdvance}};
    for (const auto& [key, value] : metrics) {
        if (!isMetric(value)) {
            *problem = beyondLimit(name + " " + key, value);
            return false;
        }
    }
    return true;
}

// A "kerning" line: the extra advance between two characters.
bool readKerning(const Line& line, int* first, int* second, int* amount, std::string* problem) {
    if (!readInt(line, "first", first, problem) || !readInt(line, "second", second, problem) ||
        !readInt(line, "amount", amount, problem)) {
        return false;
    }
    if (*first < 0 || *second < 0)
        *problem = "kerning lacks its first or second char";
    else if (!isMetric(*amount))
        *problem = beyondLimit("kerning amount", *amount);
    return problem->empty();
}

}  // namespace

BitmapFont* BitmapFont::parse(std::string_view text, const std::string& fontFile,
                              std::string* problem) {
    if (!isTextFormat(text, problem))
        return nullptr;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    // The slash is kept: "fonts/a.fnt" gives "fonts/", and page "a.png" becomes "fonts/a.png". A
    // name without a slash gives an empty prefix.
    const size_t slash = fontFile.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : fontFile.substr(0, slash + 1);

    // Owns the half-built font so that each early return below frees it; on success release()
    // hands the pointer to the caller.
    std::unique_ptr<BitmapFont> font(new BitmapFont());
    bool seenCommon = false;
    int declaredPages = -1;
    int lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++lineNumber;
        std::string error;
        if (!font->readLine(text.substr(start, end - start), lineNumber, folder, &seenCommon,
                            &declaredPages, &error)) {
            *problem = "line " + std::to_string(lineNumber) + ": " + error;
            return nullptr;
        }
        // Steps over the newline. If the last line has none, end is text.size() and start lands
        // one past it, which ends the loop.
        start = end + 1;
    }
    if (!seenCommon) {
        *problem = "no common line (lineHeight)";
        return nullptr;
    }
    // Has to wait until the loop is done, since a char line may come before the page line it
    // refers to.
    if (!font->glyphsHavePages(problem))
        return nullptr;
    return font.release();
}

bool BitmapFont::readLine(std::string_view text, int lineNumber, const std::string& folder,
                          bool* seenCommon, int* declaredPages, std::string* problem) {
    Line line;
    if (!splitLine(text, &line, problem))
        return false;
    if (line.tag == "info")
        return readInfo(line, &face_, &size_, problem);
    if (line.tag == "common") {
        *seenCommon = true;
        return readCommon(line, &lineHeight_, &base_, declaredPages, problem);
    }
    if (line.tag == "page") {
        int id = -1;
        std::string_view file;
        if (!readPage(line, &id, &file, problem))
            return false;
        // Page ids may come in any order: id 2 first makes three entries, with 0 and 1 empty until
        // their own lines arrive. glyphsHavePages takes an empty entry as a page nobody named.
        if (pageFiles_.size() <= static_cast<size_t>(id))
            pageFiles_.resize(id + 1);
        pageFiles_[id] = folder + std::string(file);
        return true;
    }
    if (line.tag == "char") {
        int id = -1;
        Glyph glyph;
        if (!readChar(line, &id, &glyph, problem))
            return false;
        // A later char line with the same id replaces the earlier glyph. readChar has refused
        // negative ids, so the conversion keeps the value.
        glyphs_[static_cast<char32_t>(id)] = glyph;
        return true;
    }
    if (line.tag == "kerning") {
        int first = -1, second = -1, amount = 0;
        if (!readKerning(line, &first, &second, &amount, problem))
            return false;
        kernings_[pairKey(first, second)] = amount;
        return true;
    }
    if (line.tag.empty() || line.tag == "chars" || line.tag == "kernings")
        return true;  // counts only; the lines that follow say it all
    if (lineNumber == 1) {
        *problem = "not a BMFont text file (it starts with \"" +
                   std::string(line.tag.substr(0, 20)) + "\")";
        return false;
    }
    return true;  // other tags past the first line are skipped
}

bool BitmapFont::glyphsHavePages(std::string* problem) const {
    for (const auto& [id, glyph] : glyphs_) {
        // readChar has refused negative pages, so this conversion cannot wrap round to a huge
        // index.
        const size_t page = static_cast<size_t>(glyph.page);
        if (page >= pageFiles_.size() || pageFiles_[page].empty()) {
            *problem = "char " + std::to_string(id) + " is on page " + std::to_string(page) +
                       ", which no page line names";
            return false;
        }
    }
    return true;
}

// The result points into glyphs_, so it is good only as long as the font lives.
const BitmapFont::Glyph* BitmapFont::glyph(char32_t character) const {
    auto it = glyphs_.find(character);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// The order of the pair matters: first fills the upper 32 bits of the key, so (65, 86) and (86,
// 65) are separate entries.
int BitmapFont::kerning(char32_t first, char32_t second) const {
    auto it = kernings_.find(pairKey(first, second));
    return it == kernings_.end() ? 0 : it->second;
}

int BitmapFont::layLine(std::string_view utf8, const GlyphVisitor& place) const {
    constexpr int64_t kPenLimit = std::numeric_limits<int>::max() / 2;
    // The sum is made in 64 bits and clamped afterwards, so it cannot overflow before the clamp
    // sees it.
    const auto moved = [&](int64_t pen, int by) {
        return std::clamp<int64_t>(pen + by, -kPenLimit, kPenLimit);
    };
    int64_t pen = 0;
    char32_t previous = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t c;
        pos += Utf8::decode(utf8, pos, &c);
        const Glyph* g = glyph(c);
        // Leaves previous as it was, so the glyphs on either side of a missing character are
        // kerned as neighbours.
        if (!g)
            continue;
        // 0 means no glyph has been placed yet, so the first gets no kerning. If A advances 10, V
        // advances 9 and their kerning is -2, A is placed at 0, V at 8, and the width returned is
        // 17.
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
