/*
 * Loads fonts on demand and keeps one reference to each under its resolved path, so different
 * names that lead to the same file share one font.
 */
#include "engine/scene/BitmapFontCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

BitmapFontCache& BitmapFontCache::instance() {
    static BitmapFontCache cache;
    return cache;
}

BitmapFont* BitmapFontCache::fontForFile(const std::string& fileName) {
    auto& files = FileUtils::instance();
    const std::string path = files.fullPathForFilename(fileName);
    if (path.empty()) {
        Log::writef("Cannot load bitmap font \"%s\": file not found", fileName.c_str());
        return nullptr;
    }
    if (auto it = fonts_.find(path); it != fonts_.end())
        return it->second.get();
    std::string problem;
    const auto text = files.readText(fileName, &problem);
    if (!text) {
        Log::writef("Cannot load bitmap font: %s", problem.c_str());
        return nullptr;
    }
    // Given fileName, not path, so page names are built from the name asked for.
    BitmapFont* font = BitmapFont::parse(*text, fileName, &problem);
    if (!font) {
        Log::writef("Cannot load bitmap font \"%s\": %s", fileName.c_str(), problem.c_str());
        return nullptr;
    }
    fonts_[path] = font;
    // Must follow the store above: until then, parse's reference is the only one.
    font->release();  // the cache's RefPtr holds it now
    return font;
}

void BitmapFontCache::removeUnusedFonts() {
    // A count of 1 is the cache's own reference, so callers must retain a font they keep.
    std::erase_if(fonts_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

}  // namespace engine
