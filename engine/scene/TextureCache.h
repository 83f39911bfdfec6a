#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/Image.h"

namespace engine {

class Texture;

// Loads pictures through the file search path once and shares them.
class TextureCache final {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a picture file, loaded on first use; null (with one log
    // line naming the file and the problem) when it cannot be loaded.
    Texture* addImage(const std::string& fileName);
    // A texture made from pixels in memory, cached under `key`.
    Texture* addImage(const Image& image, const std::string& key);
    Texture* textureForKey(const std::string& key) const;
    // A 64 x 64 magenta picture that stands in for a missing one.
    Texture* placeholder();

    // Drops the textures that only the cache holds.
    void removeUnusedTextures();
    void removeAll();
    size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, Texture*> textures_;
};

}  // namespace engine
