#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/Image.h"
#include "engine/render/PictureBudget.h"

namespace engine {

class Texture;

// Loads pictures through the file search path once and shares them, within a budget of
// decoded pixels: a picture past it is refused before it is decoded.
//
// Pictures come from an art set: the 1x one as the names stand, or a sharper one made at
// `artScale` times the pixels, under "<artScale>x/" in front of the same name ("2x/Hint.png"),
// drawn at the same size in design units (see artScale()). A picture the chosen set lacks, or whose
// sharper version is past the budget, comes from the 1x set, with one log line for the first
// such picture under each top folder ("levels/", or none).
class TextureCache final {
public:
    explicit TextureCache(PictureBudget budget = PictureBudget()) : budget_(budget) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The art sets there are, by pixels per design unit.
    static constexpr int kArtScales[] = {1, 2};
    // The set that best fits a window of `pixelScale` window pixels per design unit: the
    // nearest one (the sharper of two as near).
    static int artScaleFor(float pixelScale);
    // The set pictures are loaded from now: the one that fits the view's pixel scale (1
    // without a view). After a change of scale, pictures held already stay as they are until
    // they are let go of; each is drawn at its design size either way.
    int artScale() const;
    // The name of a picture in the set of `artScale` (the name itself for 1).
    static std::string artSetName(const std::string& fileName, int artScale);

    // The texture of a picture file, loaded on first use from the chosen art set; null (with
    // one log line naming the file and the problem) when it cannot be loaded, or when its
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
    // Drops every texture and forgets which pictures fell back to the 1x set.
    void removeAll();
    size_t size() const { return textures_.size(); }
    // The bytes of decoded pixels of the textures held now.
    int64_t heldBytes() const { return heldBytes_; }
    const PictureBudget& budget() const { return budget_; }

private:
    // The picture of `fileName`, `scale` pixels per design unit; null (logged) when it cannot
    // be loaded.
    Texture* load(const std::string& fileName, float scale);
    // Holds `texture` under `key` and counts its bytes.
    Texture* keep(const std::string& key, Texture* texture);
    // Lets go of `texture` and of its bytes.
    void drop(Texture* texture);

    PictureBudget budget_;
    std::unordered_map<std::string, Texture*> textures_;
    int64_t heldBytes_ = 0;
    std::unordered_set<std::string> fallbacks_;    // names drawn from the 1x set instead
    std::unordered_set<std::string> toldFolders_;  // top folders whose fall-back was logged
};

}  // namespace engine
