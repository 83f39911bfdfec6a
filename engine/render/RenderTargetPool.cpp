/*
 * Lends targets by handing over ownership: borrow first purges kept targets of any other size, so
 * whatever remains fits and the last one can be moved out.
 */
#include "engine/render/RenderTargetPool.h"

#include <algorithm>

#include "engine/render/RenderDevice.h"

namespace engine {

// Defined here because destroying kept_ needs the complete RenderTarget, which the header only
// declares.
RenderTargetPool::~RenderTargetPool() = default;

std::unique_ptr<RenderTarget> RenderTargetPool::borrow(int width, int height) {
    std::erase_if(kept_, [&](const std::unique_ptr<RenderTarget>& target) {
        return target->width() != width || target->height() != height;
    });
    if (kept_.empty())
        return device_.createRenderTarget(width, height);
    std::unique_ptr<RenderTarget> target = std::move(kept_.back());
    kept_.pop_back();
    return target;
}

void RenderTargetPool::giveBack(std::unique_ptr<RenderTarget> target) {
    if (target)
        kept_.push_back(std::move(target));
}

}  // namespace engine
