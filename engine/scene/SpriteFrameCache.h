#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class SpriteFrame;
class Value;

// Named sprite frames, fed from sprite-sheet property lists in the common
// texture-packer layout: a "frames" dictionary (each frame with "frame",
// "offset", "rotated", "sourceColorRect", "sourceSize"; the older "textureRect"
// style keys are read too) and a "metadata" dictionary naming the
// "textureFileName".
class SpriteFrameCache final {
public:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Adds every frame of a sheet; a sheet is read once. A broken sheet or
    // frame is reported in the log (file, frame, problem) and skipped; returns
    // whether the sheet gave any frame.
    bool addSpriteFramesWithFile(const std::string& plistName);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when there is no frame of that name.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    bool isSheetLoaded(const std::string& plistName) const;

    // Drops the frames that only the cache holds.
    void removeUnusedSpriteFrames();
    void removeAll();
    size_t size() const { return frames_.size(); }

private:
    bool addFrames(const Value& root, const std::string& plistName);

    std::unordered_map<std::string, SpriteFrame*> frames_;
    std::unordered_set<std::string> sheets_;
};

}  // namespace engine
