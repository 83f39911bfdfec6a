/*
 * Stands in for a render device so that tests can inspect draw calls without a GPU. setClip stores
 * the current clip, and drawTriangles appends a batch holding a copy of it, so later clip changes
 * leave earlier batches alone. Batches pile up in call order until the test clears them.
 */
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace testsupport {

// A device texture that is only a size.
class FakeTexture final : public engine::DeviceTexture {
public:
    FakeTexture(int width, int height) : width_(width), height_(height) {}
    int width() const override { return width_; }
    int height() const override { return height_; }

private:
    int width_, height_;
};

// A device that keeps what it is asked to draw.
class CapturingDevice final : public engine::RenderDevice {
public:
    struct Batch {
        // Not owned, and describe prints just the address, without dereferencing it.
        const engine::DeviceTexture* texture;
        engine::BlendMode blend;
        // Copied, because the span passed to drawTriangles need not outlive the call.
        std::vector<engine::Vertex> vertices;
        std::optional<engine::Rect> clip;  // the clip it was drawn under
    };

    std::vector<Batch> batches;
    std::optional<engine::Rect> clip;

    engine::Size outputSize() const override { return engine::Size(960, 640); }
    // No texture is made from an image here; a test can pass a FakeTexture where a size is needed.
    std::unique_ptr<engine::DeviceTexture> createTexture(const engine::Image&) override {
        return nullptr;
    }
    std::unique_ptr<engine::DeviceTexture> decodeTexture(std::span<const uint8_t>,
                                                         std::string*) override {
        return nullptr;
    }
    std::unique_ptr<engine::RenderTarget> createRenderTarget(int, int) override { return nullptr; }
    void clear(engine::Color4B) override {}
    void setTarget(engine::RenderTarget*) override {}
    // Null means no clip. The rectangle is copied, so the caller's may go away afterwards.
    void setClip(const engine::Rect* pixelRect) override {
        clip = pixelRect ? std::optional<engine::Rect>(*pixelRect) : std::nullopt;
    }
    void drawTriangles(const engine::DeviceTexture* texture, engine::BlendMode blend,
                       std::span<const engine::Vertex> vertices, std::span<const int>) override {
        // The indices are not kept, so batches that differ only in them compare equal.
        batches.push_back({texture, blend, {vertices.begin(), vertices.end()}, clip});
    }
    void present() override {}
    engine::Image readPixels() override { return {}; }

    // Everything drawn, one line per vertex, so that a difference shows where it is.
    static std::string describe(const std::vector<Batch>& batches) {
        // Texture addresses make the text comparable only within one process. Clips are left out,
        // and floats print with six significant digits, so 100.00001 reads as 100.
        std::ostringstream out;
        for (const Batch& b : batches) {
            out << "batch texture " << b.texture << " blend " << static_cast<int>(b.blend) << "\n";
            for (const engine::Vertex& v : b.vertices) {
                out << "  " << v.x << ", " << v.y << "  rgba " << int(v.r) << " " << int(v.g) << " "
                    << int(v.b) << " " << int(v.a) << "  uv " << v.u << ", " << v.v << "\n";
            }
        }
        return out.str();
    }
};

}  // namespace testsupport
