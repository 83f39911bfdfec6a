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

RenderDevice* currentDevice() {
    View* view = Stage::instance()->view();
    return view ? &view->device() : nullptr;
}

}  // namespace

TextureCache::~TextureCache() {
    removeAll();
}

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

std::string TextureCache::artSetName(const std::string& fileName, int artScale) {
    if (artScale <= 1)
        return fileName;
    return std::to_string(artScale) + "x/" + fileName;
}

Texture* TextureCache::addImage(const std::string& fileName) {
    const int set = artScale();
    // Absolute names are pictures of their own, outside every art set.
    if (set > 1 && !fileName.empty() && fileName.front() != '/' && !fallbacks_.count(fileName)) {
        const std::string sharper = artSetName(fileName, set);
        if (FileUtils::instance().exists(sharper)) {
            if (Texture* texture = load(sharper, static_cast<float>(set)))
                return texture;
        }
        // Not tried again; told once for the top folder, so that a set leaving a folder out
        // (the browser build's) takes one line, not one a picture.
        if (FileUtils::instance().exists(fileName) && fallbacks_.insert(fileName).second &&
            toldFolders_.insert(fileName.substr(0, fileName.find('/') + 1)).second)
            Log::writef("Picture \"%s\" has no usable %dx version: drawing the 1x one",
                        fileName.c_str(), set);
    }
    return load(fileName, 1);
}

Texture* TextureCache::load(const std::string& fileName, float scale) {
    auto& files = FileUtils::instance();
    const std::string path = files.fullPathForFilename(fileName);
    if (path.empty()) {
        Log::writef("Cannot load picture \"%s\": file not found", fileName.c_str());
        return nullptr;
    }
    if (Texture* cached = textureForKey(path))
        return cached;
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
        const std::string refusal = budget_.refusal(header->width, header->height, heldBytes_);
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
    return keep(path, Texture::create(std::move(deviceTexture), path, scale));
}

Texture* TextureCache::addImage(const Image& image, const std::string& key) {
    if (Texture* cached = textureForKey(key))
        return cached;
    RenderDevice* device = currentDevice();
    if (!device || image.empty())
        return nullptr;
    return keep(key, Texture::create(device->createTexture(image), key));
}

Texture* TextureCache::keep(const std::string& key, Texture* texture) {
    if (!texture)
        return nullptr;
    texture->retain();
    textures_[key] = texture;
    heldBytes_ += PictureBudget::bytesOf(texture->pixelsWide(), texture->pixelsHigh());
    return texture;
}

void TextureCache::drop(Texture* texture) {
    heldBytes_ -= PictureBudget::bytesOf(texture->pixelsWide(), texture->pixelsHigh());
    texture->release();
}

Texture* TextureCache::textureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

Texture* TextureCache::placeholder() {
    if (Texture* cached = textureForKey(kPlaceholderKey))
        return cached;
    Image image;
    image.width = image.height = 64;
    image.pixels.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &image.pixels[(y * 64 + x) * 4];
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
        if (it->second->referenceCount() == 1) {
            drop(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAll() {
    for (auto& [key, texture] : textures_)
        drop(texture);
    textures_.clear();
    fallbacks_.clear();
    toldFolders_.clear();
}

}  // namespace engine
