#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/scene/BitmapFont.h"

namespace engine {

// Bitmap fonts by file, each read once and shared by the labels that use it.
class BitmapFontCache final {
public:
    static BitmapFontCache& instance();

    // The font in the file, read through the search path on first use; null (with one log
    // line naming the file and the problem) when it cannot be read. Failures are not
    // remembered, so a file that appears later is read then.
    BitmapFont* fontForFile(const std::string& fileName);

    // Drops the fonts no label holds any more.
    void removeUnusedFonts();
    void removeAll() { fonts_.clear(); }
    size_t size() const { return fonts_.size(); }

private:
    BitmapFontCache() = default;

    std::unordered_map<std::string, RefPtr<BitmapFont>> fonts_;  // by resolved path
};

}  // namespace engine
