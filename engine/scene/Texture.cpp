/*
 * Owns a device picture and can exchange it while sprites and frames go on holding the same
 * Texture. Drawn quads read the address of `current_`, so it has to follow every change of
 * `device_`.
 */
#include "engine/scene/Texture.h"

#include "engine/base/Create.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// Members are set in the order they are declared, so `device_` already owns the picture when the
// others read it; the parameter is empty by then.
Texture::Texture(std::unique_ptr<DeviceTexture> deviceTexture, std::string name, float scale)
    : device_(std::move(deviceTexture)),
      current_(device_.get()),
      width_(device_ ? device_->width() : 0),
      height_(device_ ? device_->height() : 0),
      scale_(scale > 0 ? scale : 1),
      name_(std::move(name)) {}

Texture::~Texture() = default;

void Texture::replace(std::unique_ptr<DeviceTexture> deviceTexture, std::string name, float scale) {
    if (!deviceTexture)
        return;
    device_ = std::move(deviceTexture);
    current_ = device_.get();
    width_ = device_->width();
    height_ = device_->height();
    // contentSize() divides by the scale, so zero or less becomes 1.
    scale_ = scale > 0 ? scale : 1;
    name_ = std::move(name);
}

Texture* Texture::create(std::unique_ptr<DeviceTexture> deviceTexture, std::string name,
                         float scale) {
    if (!deviceTexture)
        return nullptr;
    return engine::create<Texture>(std::move(deviceTexture), std::move(name), scale);
}

}  // namespace engine
