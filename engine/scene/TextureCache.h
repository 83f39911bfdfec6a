#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/PictureBudget.h"

namespace engine {

class DeviceTexture;
class Texture;

// Loads pictures through the file search path once and shares them, within a budget of
// decoded pixels: a picture past it is refused before it is decoded.
//
// Pictures come from an art set: the 1x one as the names stand, or a sharper one made at
// `artScale` times the pixels, under "<artScale>x/" in front of the same name ("2x/Hint.png"),
// drawn at the same size in design units (see artScale()). A picture the chosen set lacks, or whose
// sharper version is past the budget, comes from the 1x set, with one log line for the first
// such picture under each top folder ("levels/", or none). When the set that fits changes (the
// window is resized, or moved to another display), every picture loaded from a file is loaded
// again from the new set in place (see matchArtScale()).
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
    // without a view).
    int artScale() const;
    // Brings the pictures held from files to the set that fits now, if it changed since the
    // last call: each Texture stays the same object at the same size in design units, with
    // the new set's picture (or the 1x one where that set lacks it). A picture whose new file
    // is not exactly its design size at the new set, cannot be read, or would pass the budget
    // keeps the picture it has, with a log line naming the file. Pictures made from pixels in
    // memory stay. Cheap when nothing changed; the stage calls it once a frame.
    void matchArtScale();
    // The name of a picture in the set of `artScale` (the name itself for 1).
    static std::string artSetName(const std::string& fileName, int artScale);

    // The texture of a picture file, loaded on first use from the chosen art set and held
    // under the 1x file's resolved path whatever its set; null (with one log line naming the
    // file and the problem) when it cannot be loaded, or when its header declares a picture
    // past the budget, with what is held already.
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
    struct Held {
        Texture* texture;
        std::string fileName;  // the 1x name it was asked for by; empty when made in memory
    };
    // The decoded picture of `fileName`, within the budget while `heldBytes` are held and, if
    // `pixels` is given, exactly that many pixels wide and high; null (logged) when it cannot
    // be. `path` gets the file's resolved path.
    std::unique_ptr<DeviceTexture> decode(const std::string& fileName, int64_t heldBytes,
                                          const Size* pixels, std::string* path);
    // Whether `fileName` may be looked for in a sharper set.
    bool mayBeSharper(const std::string& fileName) const;
    // Notes that `fileName` is drawn from the 1x set in the `artScale` one, told once a folder.
    void fallBack(const std::string& fileName, int artScale);
    // Loads `held`'s picture from the set of `artScale` in place, when it has another one.
    void swapToSet(const Held& held, int artScale);
    // Holds `texture` under `key` and counts its bytes.
    Texture* keep(const std::string& key, Texture* texture, std::string fileName = {});
    // Lets go of `texture` and of its bytes.
    void drop(Texture* texture);

    PictureBudget budget_;
    std::unordered_map<std::string, Held> textures_;
    int heldArtScale_ = 1;  // the set the pictures from files are held in
    int64_t heldBytes_ = 0;
    std::unordered_set<std::string> fallbacks_;    // names drawn from the 1x set instead
    std::unordered_set<std::string> toldFolders_;  // top folders whose fall-back was logged
};

}  // namespace engine
