#include "engine/platform/headless/HeadlessPlatform.h"

#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/platform/headless/HeadlessWindow.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(double epoch, int width, int height)
    : epoch_(epoch), width_(width), height_(height) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

HeadlessPlatform::~HeadlessPlatform() = default;

std::unique_ptr<Window> HeadlessPlatform::createWindow(const std::string& title) {
    auto window = HeadlessWindow::open(title, width_, height_);
    if (!window) Log::write("Cannot create the offscreen picture to draw into");
    return window;
}

double HeadlessPlatform::wallClockSeconds() const { return epoch_ + elapsed_; }

}  // namespace engine
