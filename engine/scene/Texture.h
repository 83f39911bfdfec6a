#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class DeviceTexture;

// A picture on the render device, shared by the sprites that show it. A picture of a sharper
// art set has `scale` pixels per design unit; its content size, and every rectangle in it a
// sprite frame or a glyph names, is in design units all the same.
class Texture final : public Ref {
public:
    static Texture* create(std::unique_ptr<DeviceTexture> deviceTexture, std::string name,
                           float scale = 1);
    ~Texture() override;

    const DeviceTexture* deviceTexture() const { return current_; }
    // Where deviceTexture() is kept, for the life of the texture: read through it, a holder
    // sees the picture taken by replace().
    const DeviceTexture* const* deviceTextureSlot() const { return &current_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    // Pixels per design unit.
    float scale() const { return scale_; }
    // The size in design units.
    Size contentSize() const {
        return Size(static_cast<float>(width_) / scale_, static_cast<float>(height_) / scale_);
    }
    // The name it was loaded under (a resolved path, or a made-up name).
    const std::string& name() const { return name_; }

    // Takes the picture of another art set in place of its own, loaded from `name`, with
    // `scale` pixels per design unit: whoever shows the texture shows the new picture, drawn
    // at the size it had. Read deviceTexture() when drawing: the old one is gone.
    void replace(std::unique_ptr<DeviceTexture> deviceTexture, std::string name, float scale);

private:
    Texture(std::unique_ptr<DeviceTexture> deviceTexture, std::string name, float scale);
    friend class Creation;
    std::unique_ptr<DeviceTexture> device_;
    const DeviceTexture* current_;  // device_.get()
    int width_;
    int height_;
    float scale_;
    std::string name_;
};

}  // namespace engine
