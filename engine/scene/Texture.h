#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class DeviceTexture;

// A picture on the render device, shared by the sprites that show it.
class Texture final : public Ref {
public:
    static Texture* create(std::unique_ptr<DeviceTexture> deviceTexture, std::string name);
    ~Texture() override;

    const DeviceTexture* deviceTexture() const { return device_.get(); }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const {
        return Size(static_cast<float>(width_), static_cast<float>(height_));
    }
    // The name it was loaded under (a resolved path, or a made-up name).
    const std::string& name() const { return name_; }

private:
    Texture(std::unique_ptr<DeviceTexture> deviceTexture, std::string name);
    friend class Creation;
    std::unique_ptr<DeviceTexture> device_;
    int width_;
    int height_;
    std::string name_;
};

}  // namespace engine
