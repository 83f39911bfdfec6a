#pragma once

#include <memory>
#include <vector>

namespace engine {

class RenderDevice;
class RenderTarget;

// Render targets kept between their users: a transition borrows its two full-window targets
// and gives them back when it goes, so the next one makes none unless the window changed size.
class RenderTargetPool final {
public:
    explicit RenderTargetPool(RenderDevice& device) : device_(device) {}
    ~RenderTargetPool();
    RenderTargetPool(const RenderTargetPool&) = delete;
    RenderTargetPool& operator=(const RenderTargetPool&) = delete;

    // A target of `width` x `height` pixels: a kept one of that size, else a new one (null when
    // the device cannot make it). Kept targets of another size are let go.
    std::unique_ptr<RenderTarget> borrow(int width, int height);
    // Keeps `target` (null: nothing) for the next borrower.
    void giveBack(std::unique_ptr<RenderTarget> target);
    // The targets kept now.
    size_t keptCount() const { return kept_.size(); }

private:
    RenderDevice& device_;
    std::vector<std::unique_ptr<RenderTarget>> kept_;
};

}  // namespace engine
