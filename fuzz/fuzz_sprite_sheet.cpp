// Feeds arbitrary bytes as a sprite sheet to the sprite-frame cache, next to a real 320 x 32
// picture. Whatever frames it keeps must lie inside their picture; a broken sheet or frame is
// only logged.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/PlistReader.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "fuzz/support/FuzzWorkspace.h"

namespace {

// One picture is stored under two names, so a sheet that names either of them finds a real file.
// Being a static's initialiser, the copying happens once.
fuzzsupport::FuzzWorkspace& workspace() {
    static fuzzsupport::FuzzWorkspace& ws = []() -> fuzzsupport::FuzzWorkspace& {
        auto& made = fuzzsupport::FuzzWorkspace::instance(true);
        made.copyIn("tests/fixtures/game/levels/a1/atlas.png", "sheets/atlas.png");
        made.copyIn("tests/fixtures/game/levels/a1/atlas.png", "sheets/sheet.png");
        return made;
    }();
    return ws;
}

// Takes a frame the cache kept and aborts, naming it, unless its area and its measures hold up.
void check(const engine::SpriteFrame* frame, const std::string& name) {
    const engine::Texture* texture = frame->texture();
    const engine::Rect rect = frame->rect();
    // A rotated frame's rect keeps the upright size, so its sides swap in the picture. A rotated
    // 30 x 20 frame at (300, 0) covers x 300 to 320 and y 0 to 30 and fits in 320 x 32; unswapped
    // it would seem to reach 330.
    const float wide = frame->isRotated() ? rect.size.height : rect.size.width;
    const float high = frame->isRotated() ? rect.size.width : rect.size.height;
    // Written so that a number that is not a number fails too.
    const bool inside = texture && rect.origin.x >= 0 && rect.origin.y >= 0 && wide > 0 &&
                        high > 0 && rect.origin.x + wide <= texture->pixelsWide() &&
                        rect.origin.y + high <= texture->pixelsHigh();
    // The offset may be negative and need only be finite, while the original size must also not be
    // below zero.
    const bool finite = std::isfinite(frame->offset().x) && std::isfinite(frame->offset().y) &&
                        std::isfinite(frame->originalSize().width) &&
                        std::isfinite(frame->originalSize().height) &&
                        frame->originalSize().width >= 0 && frame->originalSize().height >= 0;
    if (!inside || !finite) {
        std::fprintf(stderr,
                     "frame %s does not lie inside its picture or has a bad offset or size\n",
                     name.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    workspace();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    workspace().write("sheets/sheet.plist", data, size);
    // A new cache for each input, so frames from an earlier sheet cannot be counted against this
    // one.
    engine::SpriteFrameCache cache;
    const bool gaveFrames = cache.addSpriteFramesWithFile("sheets/sheet.plist");
    if (cache.size() > 0) {
        // Only this direction is checked: a sheet reported as good may still leave the cache
        // empty.
        if (!gaveFrames) {
            std::fprintf(stderr, "frames were kept from a sheet reported as broken\n");
            std::abort();
        }
        // Reads the same bytes again to learn the frame names. The lookup of the frames entry
        // below assumes it is there, which rests on the cache holding frames.
        const engine::PlistResult sheet = engine::PlistReader::parse({data, size}, "sheet");
        size_t found = 0;
        for (const auto& [key, value] : sheet.value.asDictionary().find("frames")->asDictionary()) {
            const std::string name = key.str();
            // A name the cache lacks is no fault, since broken frames are dropped.
            if (const engine::SpriteFrame* frame = cache.spriteFrameByName(name)) {
                check(frame, name);
                ++found;
            }
        }
        // Equal counts show that every cached frame was reached by name and checked: if a sheet
        // names 5 frames and 3 were kept, found must be 3.
        if (found != cache.size()) {
            std::fprintf(stderr, "the cache holds frames the sheet does not name\n");
            std::abort();
        }
    }
    cache.removeAll();
    // Comes after the cache has let go of its frames, so that nothing is carried over into the
    // next run.
    engine::AutoreleasePool::instance().drain();
    return 0;
}
