/*
 * Turns sprite-sheet property lists into named frames and lends them out by name.
 * addSpriteFramesWithFile() reads a list, and addFrames() loads its picture through the texture
 * cache, checks each entry against the picture's size and hands the good ones to addSpriteFrame().
 * The map holds raw pointers with one reference each, so a retain on entry must be matched by a
 * release on removal. `sheets_` remembers which lists were read and is emptied whenever frames are
 * dropped, so that they can be read again.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>
#include <vector>

#include "engine/base/FloatText.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Value.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"
#include "engine/Stage.h"

namespace engine {
namespace {

// The numbers of a text such as "{{1,2},{3,4}}", in order; none when one is not a finite
// number ("-nan", "-inf" or beyond the float range).
std::vector<float> numbersIn(std::string_view text) {
    std::vector<float> numbers;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        // Braces, commas, spaces and letters are stepped over, so "{{1,2},{3,4}}" gives 1, 2, 3,
        // 4.
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            float value = 0;
            if (*p == '+')
                ++p;
            auto [next, ec] = FloatText::parse(p, end, value);
            // One bad number empties the list, so the count check in readNumbers() refuses the
            // whole text instead of taking numbers that moved up a place.
            if (ec != std::errc() || next == p || !std::isfinite(value))
                return {};
            numbers.push_back(value);
            p = next;
        } else {
            ++p;
        }
    }
    return numbers;
}

// `out` is overwritten even when the count is wrong; its content counts only after a true result.
bool readNumbers(const ValueDict& frame, const char* key, size_t count, std::vector<float>& out) {
    const Value* v = frame.find(key);
    if (!v || !v->isString())
        return false;
    out = numbersIn(v->asString());
    return out.size() == count;
}

// Keeps the slash, so a file name can be appended directly: "ui/coins.plist" gives "ui/", and a
// bare name gives an empty text.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache::~SpriteFrameCache() {
    removeAll();
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plistName) const {
    return sheets_.count(plistName) != 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    if (isSheetLoaded(plistName))
        return true;
    auto result = FileUtils::instance().readPlist(plistName);
    if (!result.ok()) {
        Log::writef("Cannot read sprite sheet: %s", result.error.c_str());
        return false;
    }
    if (!addFrames(result.value, plistName))
        return false;
    // Noted only after success: a sheet that failed is read again on the next call.
    sheets_.insert(plistName);
    return true;
}

bool SpriteFrameCache::addFrames(const Value& root, const std::string& plistName) {
    const Value* frames = root.isDictionary() ? root.asDictionary().find("frames") : nullptr;
    if (!frames || !frames->isDictionary()) {
        Log::writef("Sprite sheet \"%s\": no \"frames\" dictionary", plistName.c_str());
        return false;
    }
    // The picture: named in the metadata, next to the sheet or on the search path.
    std::string textureName;
    if (const Value* meta = root.asDictionary().find("metadata"); meta && meta->isDictionary()) {
        if (const Value* t = meta->asDictionary().find("textureFileName"); t && t->isString()) {
            textureName = t->asString();
        }
    }
    // Without a name in the metadata the sheet's own is used: "ui/coins.plist" gives
    // "ui/coins.png". A name without a dot is taken whole, as substr() accepts npos as a length.
    if (textureName.empty()) {
        const auto dot = plistName.find_last_of('.');
        textureName = plistName.substr(0, dot) + ".png";
    }
    const std::string besideSheet = folderOf(plistName) + textureName;
    // For "ui/coins.plist" naming "coins.png", the file "ui/coins.png" wins if it exists;
    // otherwise the name goes unchanged to the search path.
    if (!folderOf(plistName).empty() && FileUtils::instance().exists(besideSheet)) {
        textureName = besideSheet;
    }
    Texture* texture = Stage::instance()->textureCache().addImage(textureName);
    if (!texture) {
        Log::writef("Sprite sheet \"%s\": its picture \"%s\" cannot be loaded", plistName.c_str(),
                    textureName.c_str());
        return false;
    }
    int added = 0;
    for (const auto& [name, value] : frames->asDictionary()) {
        if (!value.isDictionary()) {
            Log::writef("Sprite sheet \"%s\": frame \"%s\" is not a dictionary; skipped",
                        plistName.c_str(), name.c_str());
            continue;
        }
        const ValueDict& f = value.asDictionary();
        std::vector<float> rect, offset, source;
        // A readable "frame" settles the layout for the whole entry: the keys of the two styles
        // are not mixed.
        const bool modern = readNumbers(f, "frame", 4, rect);
        const bool ok = modern ? (readNumbers(f, "offset", 2, offset) &&
                                  readNumbers(f, "sourceSize", 2, source))
                               : (readNumbers(f, "textureRect", 4, rect) &&
                                  readNumbers(f, "spriteOffset", 2, offset) &&
                                  readNumbers(f, "spriteSourceSize", 2, source));
        // `ok` has to come first, as it guarantees the four, two and two numbers that are indexed
        // from here on.
        if (!ok || rect[2] <= 0 || rect[3] <= 0 || source[0] < 0 || source[1] < 0) {
            Log::writef(
                "Sprite sheet \"%s\": frame \"%s\" has no valid rectangle, offset and "
                "source size; skipped",
                plistName.c_str(), name.c_str());
            continue;
        }
        const Value* rotatedValue = f.find(modern ? "rotated" : "textureRotated");
        const bool rotated = rotatedValue && rotatedValue->asBool();
        // The rect has the size as shown, so a rotated 60x40 frame covers 40x60 in the texture.
        const float coveredW = rotated ? rect[3] : rect[2];
        const float coveredH = rotated ? rect[2] : rect[3];
        // In design units, as the sheet's 1x picture has them, whatever set it comes from.
        const Size area = texture->contentSize();
        if (rect[0] < 0 || rect[1] < 0 || rect[0] + coveredW > area.width ||
            rect[1] + coveredH > area.height) {
            Log::writef("Sprite sheet \"%s\": frame \"%s\" lies outside its %gx%g picture; skipped",
                        plistName.c_str(), name.c_str(), area.width, area.height);
            continue;
        }
        SpriteFrame* frame =
            SpriteFrame::create(texture, Rect(rect[0], rect[1], rect[2], rect[3]), rotated,
                                Vec2(offset[0], offset[1]), Size(source[0], source[1]));
        addSpriteFrame(frame, name.str());
        // Counts valid entries, including those whose name the cache already held.
        ++added;
    }
    // An empty "frames" dictionary is a success; one in which every entry was skipped is not.
    return added > 0 || frames->asDictionary().empty();
}

// The first frame under a name stays, and a later one is ignored. Sprites may be showing the old
// one, and reading a sheet again thus fills in just what is absent.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || frames_.count(name))
        return;
    frame->retain();
    frames_[name] = frame;
}

// The pointer is borrowed: whoever keeps it must take a reference, as Sprite does with its RefPtr.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 is the cache's own reference. Each frame also holds its texture, so this
        // must run before TextureCache::removeUnusedTextures() for a sheet's picture to be let go
        // as well.
        if (it->second->referenceCount() == 1) {
            it->second->release();
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    // A sheet may have lost frames; reading it again restores them.
    sheets_.clear();
}

// Frames still shown by sprites live on through the sprites' own references.
void SpriteFrameCache::removeAll() {
    for (auto& [name, frame] : frames_)
        frame->release();
    frames_.clear();
    sheets_.clear();
}

}  // namespace engine
