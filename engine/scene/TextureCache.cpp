/*
 * Loads pictures into shared textures, one per key, and exchanges them for another art set when
 * the view's pixel scale calls for it. addImage() first brings the held pictures to the current
 * set, then looks up the key, and on a miss lets decode() read the file, check it against the
 * budget and make the device texture. keep() and drop() take and give back the cache's one
 * reference and keep `heldBytes_` in step; swapToSet() corrects that sum by the difference.
 */
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Texture.h"
#include "engine/Stage.h"
#include "engine/View.h"

namespace engine {
namespace {

const char* const kPlaceholderKey = "engine:placeholder";

// Null while the stage has no view, so callers must check before using the device.
RenderDevice* currentDevice() {
    View* view = Stage::instance()->view();
    return view ? &view->device() : nullptr;
}

}  // namespace

TextureCache::~TextureCache() {
    removeAll();
}

// Picks the nearest scale, and on a tie the one listed later because of the `<=`: if 2 follows 1
// in the list, a pixel scale of 1.5 gives 2.
int TextureCache::artScaleFor(float pixelScale) {
    int best = kArtScales[0];
    for (int scale : kArtScales) {
        if (std::abs(static_cast<float>(scale) - pixelScale) <=
            std::abs(static_cast<float>(best) - pixelScale))
            best = scale;
    }
    return best;
}

int TextureCache::artScale() const {
    const View* view = Stage::instance()->view();
    return view ? artScaleFor(view->pixelScale()) : 1;
}

// At scale 2 "ui/coin.png" becomes "2x/ui/coin.png"; the 1x set has no folder of its own.
std::string TextureCache::artSetName(const std::string& fileName, int artScale) {
    if (artScale <= 1)
        return fileName;
    return std::to_string(artScale) + "x/" + fileName;
}

void TextureCache::matchArtScale() {
    const int set = artScale();
    if (set == heldArtScale_)
        return;
    // Set before the swaps and kept even if some of them fail, so a picture that cannot change is
    // not tried again on each addImage().
    heldArtScale_ = set;
    for (const auto& [key, held] : textures_) {
        // Pictures without a file name were made in memory, and there is no other set to read them
        // from.
        if (!held.fileName.empty())
            swapToSet(held, set);
    }
}

bool TextureCache::mayBeSharper(const std::string& fileName) const {
    // Absolute names are pictures of their own, outside every art set.
    return !fileName.empty() && fileName.front() != '/' && !fallbacks_.count(fileName);
}

void TextureCache::fallBack(const std::string& fileName, int artScale) {
    // Not tried again; told once for the top folder, so that a set leaving a folder out
    // (the browser build's) takes one line, not one a picture.
    if (FileUtils::instance().exists(fileName) && fallbacks_.insert(fileName).second &&
        toldFolders_.insert(fileName.substr(0, fileName.find('/') + 1)).second)
        Log::writef("Picture \"%s\" has no usable %dx version: drawing the 1x one",
                    fileName.c_str(), artScale);
}

Texture* TextureCache::addImage(const std::string& fileName) {
    matchArtScale();
    const int set = heldArtScale_;
    auto& files = FileUtils::instance();
    const std::string sharper = artSetName(fileName, set);
    // The key is the path of the plain name, so it stays the same whichever set the picture comes
    // from. The set's own path serves when the picture exists in the sharper set alone.
    std::string key = files.fullPathForFilename(fileName);
    if (key.empty() && set > 1)
        key = files.fullPathForFilename(sharper);
    if (key.empty()) {
        Log::writef("Cannot load picture \"%s\": file not found", fileName.c_str());
        return nullptr;
    }
    // Looked up before the device is needed, so a held picture is returned even without a view.
    if (Texture* cached = textureForKey(key))
        return cached;
    if (!currentDevice()) {
        Log::writef("Cannot load picture \"%s\": no view to draw on", fileName.c_str());
        return nullptr;
    }
    std::string path;
    if (set > 1 && mayBeSharper(fileName)) {
        // Tested here so that a picture absent from the set does not log "file not found" in
        // decode(). If the sharper file is absent or fails to decode, the 1x picture is loaded
        // below.
        if (files.exists(sharper)) {
            if (auto picture = decode(sharper, heldBytes_, nullptr, &path))
                return keep(key, Texture::create(std::move(picture), path, static_cast<float>(set)),
                            fileName);
        }
        fallBack(fileName, set);
    }
    auto picture = decode(fileName, heldBytes_, nullptr, &path);
    return picture ? keep(key, Texture::create(std::move(picture), path, 1), fileName) : nullptr;
}

// `heldBytes` is what the budget counts as already in use, `pixels` the exact size demanded, or
// null for any size, and `path` receives the resolved path. A null result has already been logged.
std::unique_ptr<DeviceTexture> TextureCache::decode(const std::string& fileName, int64_t heldBytes,
                                                    const Size* pixels, std::string* path) {
    auto& files = FileUtils::instance();
    *path = files.fullPathForFilename(fileName);
    if (path->empty()) {
        Log::writef("Cannot load picture \"%s\": file not found", fileName.c_str());
        return nullptr;
    }
    RenderDevice* device = currentDevice();
    if (!device) {
        Log::writef("Cannot load picture \"%s\": no view to draw on", fileName.c_str());
        return nullptr;
    }
    std::string error;
    auto bytes = files.readBytes(fileName, &error);
    if (!bytes) {
        Log::writef("Cannot load picture: %s", error.c_str());
        return nullptr;
    }
    // Held to the budget from its header, before anything is spent on its pixels; a picture
    // whose header cannot be read is left to the device, which says what is wrong with it.
    const std::optional<PictureHeader> header = PictureHeader::read(*bytes);
    if (header) {
        const std::string refusal = budget_.refusal(header->width, header->height, heldBytes);
        if (!refusal.empty()) {
            Log::writef("Cannot load picture \"%s\": %s", fileName.c_str(), refusal.c_str());
            return nullptr;
        }
    }
    auto deviceTexture = device->decodeTexture(*bytes, &error);
    if (!deviceTexture) {
        Log::writef("Cannot load picture \"%s\": %s", fileName.c_str(), error.c_str());
        return nullptr;
    }
    // An exact match is required because frame rectangles were checked against the old content
    // size, which must not change under them.
    if (pixels && (static_cast<float>(deviceTexture->width()) != pixels->width ||
                   static_cast<float>(deviceTexture->height()) != pixels->height)) {
        Log::writef(
            "Cannot load picture \"%s\": it is %d x %d pixels, not the %g x %g its set "
            "needs",
            fileName.c_str(), deviceTexture->width(), deviceTexture->height(),
            static_cast<double>(pixels->width), static_cast<double>(pixels->height));
        return nullptr;
    }
    return deviceTexture;
}

// Whenever something fails the texture keeps its present picture, so its sprites go on drawing.
void TextureCache::swapToSet(const Held& held, int artScale) {
    Texture* texture = held.texture;
    const float scale = static_cast<float>(artScale);
    if (texture->scale() == scale)
        return;
    const std::string source = artSetName(held.fileName, artScale);
    if (artScale > 1 && (!mayBeSharper(held.fileName) || !FileUtils::instance().exists(source))) {
        fallBack(held.fileName, artScale);
        return;
    }
    // The old picture is about to go, so its bytes are taken off what the budget sees.
    const int64_t oldBytes = PictureBudget::bytesOf(texture->pixelsWide(), texture->pixelsHigh());
    // A 200x100 picture at scale 2 has a content size of 100x50, so scale 3 needs 300x150 pixels.
    const Size pixels(texture->contentSize().width * scale, texture->contentSize().height * scale);
    std::string path;
    auto picture = decode(source, heldBytes_ - oldBytes, &pixels, &path);
    if (!picture) {
        if (artScale > 1)
            fallBack(held.fileName, artScale);
        return;
    }
    // Must come before the move below, which leaves `picture` empty.
    heldBytes_ += PictureBudget::bytesOf(picture->width(), picture->height()) - oldBytes;
    texture->replace(std::move(picture), path, scale);
}

// A key already held wins and the given image is not looked at. If the device makes no texture,
// null passes through Texture::create() and keep() and nothing is stored.
Texture* TextureCache::addImage(const Image& image, const std::string& key) {
    if (Texture* cached = textureForKey(key))
        return cached;
    RenderDevice* device = currentDevice();
    if (!device || image.empty())
        return nullptr;
    return keep(key, Texture::create(device->createTexture(image), key));
}

// The key must be free, which both addImage() functions check: overwriting an entry would lose the
// older texture's reference and leave its bytes counted.
Texture* TextureCache::keep(const std::string& key, Texture* texture, std::string fileName) {
    if (!texture)
        return nullptr;
    texture->retain();
    textures_[key] = Held{texture, std::move(fileName)};
    heldBytes_ += PictureBudget::bytesOf(texture->pixelsWide(), texture->pixelsHigh());
    return texture;
}

// The size is read before the release, which may destroy the texture. The map entry is left for
// the caller to erase.
void TextureCache::drop(Texture* texture) {
    heldBytes_ -= PictureBudget::bytesOf(texture->pixelsWide(), texture->pixelsHigh());
    texture->release();
}

Texture* TextureCache::textureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.texture;
}

Texture* TextureCache::placeholder() {
    if (Texture* cached = textureForKey(kPlaceholderKey))
        return cached;
    Image image;
    image.width = image.height = 64;
    image.pixels.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Four bytes a pixel, row by row: x = 3, y = 1 starts at (64 + 3) * 4 = 268.
            uint8_t* p = &image.pixels[(y * 64 + x) * 4];
            // Two pixels on each side, 0 and 1 or 62 and 63; full green turns the magenta white
            // there.
            const bool border = x < 2 || y < 2 || x > 61 || y > 61;
            p[0] = 255;
            p[1] = border ? 255 : 0;
            p[2] = 255;
            p[3] = 255;
        }
    }
    return addImage(image, kPlaceholderKey);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means that no sprite frame or other holder is left besides the cache.
        if (it->second.texture->referenceCount() == 1) {
            drop(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAll() {
    for (auto& [key, held] : textures_)
        drop(held.texture);
    textures_.clear();
    // Forgetting the fallbacks lets the sharper files be tried again, and their absence be logged
    // again, for pictures loaded later.
    fallbacks_.clear();
    toldFolders_.clear();
}

}  // namespace engine
