#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/Image.h"
#include "engine/render/PictureBudget.h"

namespace engine {

class Texture;

// Loads pictures through the file search path once and shares them, within a budget of
// decoded pixels: a picture past it is refused before it is decoded.
class TextureCache final {
public:
    explicit TextureCache(PictureBudget budget = PictureBudget()) : budget_(budget) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a picture file, loaded on first use; null (with one log
    // line naming the file and the problem) when it cannot be loaded, or when its
    // header declares a picture past the budget, with what is held already.
    Texture* addImage(const std::string& fileName);
    // A texture made from pixels in memory, cached under `key`; held to no budget, since its
    // pixels are in memory already, but counted in heldBytes().
    Texture* addImage(const Image& image, const std::string& key);
    Texture* textureForKey(const std::string& key) const;
    // A 64 x 64 magenta picture that stands in for a missing one.
    Texture* placeholder();

    // Drops the textures that only the cache holds.
    void removeUnusedTextures();
    void removeAll();
    size_t size() const { return textures_.size(); }
    // The bytes of decoded pixels of the textures held now.
    int64_t heldBytes() const { return heldBytes_; }
    const PictureBudget& budget() const { return budget_; }

private:
    // Holds `texture` under `key` and counts its bytes.
    Texture* keep(const std::string& key, Texture* texture);
    // Lets go of `texture` and of its bytes.
    void drop(Texture* texture);

    PictureBudget budget_;
    std::unordered_map<std::string, Texture*> textures_;
    int64_t heldBytes_ = 0;
};

}  // namespace engine
