/*
 * Passes device calls through while numbering textures and logging draw calls. Creation calls wrap
 * the inner device's texture in a Wrapped whose number is its index in Recording::sources, and
 * drawing calls unwrap it before passing it on. While recording, each clear, target, clip, draw
 * and present goes through command() and currentFrame() into the open Frame, which present()
 * closes. A Wrapped calls back into its device when destroyed, so textures must be gone before the
 * RecordingDevice that made them.
 */
#pragma once

// A render device that passes every call on to another one (or to nothing)
// and keeps books: the bytes of the textures alive on the device, the
// pictures they were made from, and, while recording, the draw list of each
// frame, so that a raw SDL program can replay exactly what the engine drew.

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace bench {

// What was recorded: the textures by number and the draw list of each frame.
struct Recording {
    // Width and height are filled in even when sources are not kept; then `bytes` stays empty.
    struct Source {
        enum class Kind { Pixels, Encoded, Target };
        Kind kind = Kind::Pixels;
        int width = 0;
        int height = 0;
        std::vector<uint8_t> bytes;  // RGBA pixels, or the encoded file (when sources are kept)
    };
    // Which fields count depends on `kind`; the others keep their defaults. A Clip with `hasClip`
    // false means clipping is turned off, and `clip` is then unused.
    struct Command {
        enum class Kind { Clear, Target, Clip, Draw, Present };
        Kind kind = Kind::Draw;
        int texture = -1;  // Draw: -1 for plain colour; Target: -1 for the screen
        engine::BlendMode blend = engine::BlendMode::Normal;
        engine::Color4B color{};
        bool hasClip = false;
        engine::Rect clip;
        // Ranges in the frame's shared arrays. The indices are stored as the caller gave them,
        // counted from the draw's own first vertex: after a draw of 4 vertices and 6 indices, the
        // next has firstVertex 4 and firstIndex 6, while its index 0 still means its own first
        // vertex.
        size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    struct Frame {
        std::vector<Command> commands;
        std::vector<engine::Vertex> vertices;
        std::vector<int> indices;
    };

    std::vector<Source> sources;  // by texture number
    std::vector<Frame> frames;
    // Texture numbers drawn from in the recorded frames.
    std::set<int> drawnTextures() const {
        std::set<int> drawn;
        for (const Frame& f : frames) {
            for (const Command& c : f.commands) {
                // A render target that is drawn into but not from is left out, since Target
                // commands are skipped.
                if (c.kind == Command::Kind::Draw && c.texture >= 0)
                    drawn.insert(c.texture);
            }
        }
        return drawn;
    }
};

class RecordingDevice final : public engine::RenderDevice {
public:
    // `inner` null: a 960 x 640 device that draws nothing and decodes nothing.
    RecordingDevice(engine::RenderDevice* inner, std::shared_ptr<Recording> recording,
                    bool keepSources)
        : inner_(inner), recording_(std::move(recording)), keepSources_(keepSources) {}

    // Records the frames that follow (each ends at present()) until stopRecording().
    void startRecording() { recordingFrames_ = true; }
    // Textures made while recording is off still get a number and a Source, so later frames can
    // refer to them.
    void stopRecording() { recordingFrames_ = false; }

    // Bytes (width x height x 4) and number of the textures alive on the device now.
    size_t liveTextureBytes() const { return liveBytes_; }
    size_t liveTextureCount() const { return live_.size(); }
    const std::set<int>& liveTextures() const { return live_; }
    // The number of a texture made by this device (-1 for null).
    static int numberOf(const engine::DeviceTexture* texture) {
        // The cast is unchecked: the texture must come from a RecordingDevice, whose creation
        // calls all return a Wrapped.
        return texture ? static_cast<const Wrapped*>(texture)->number : -1;
    }
    Recording& recording() { return *recording_; }

    engine::Size outputSize() const override {
        return inner_ ? inner_->outputSize() : engine::Size(960, 640);
    }

    std::unique_ptr<engine::DeviceTexture> createTexture(const engine::Image& image) override {
        if (image.empty())
            return nullptr;
        std::unique_ptr<engine::DeviceTexture> made;
        // A failure returns before wrap(), so it takes no number and leaves the books as they
        // were. Without an inner device `made` stays null, yet the texture is still wrapped and
        // counted.
        if (inner_ && !(made = inner_->createTexture(image)))
            return nullptr;
        Recording::Source source{Recording::Source::Kind::Pixels, image.width, image.height, {}};
        if (keepSources_)
            source.bytes = image.pixels;
        return wrap(std::move(made), nullptr, std::move(source));
    }

    std::unique_ptr<engine::DeviceTexture> decodeTexture(std::span<const uint8_t> bytes,
                                                         std::string* error) override {
        if (!inner_) {
            if (error)
                *error = "the recording device has nothing to decode with";
            return nullptr;
        }
        auto made = inner_->decodeTexture(bytes, error);
        if (!made)
            return nullptr;
        // The size comes from the decoded texture, because the encoded bytes are not parsed here.
        Recording::Source source{
            Recording::Source::Kind::Encoded, made->width(), made->height(), {}};
        if (keepSources_)
            source.bytes.assign(bytes.begin(), bytes.end());
        return wrap(std::move(made), nullptr, std::move(source));
    }

    std::unique_ptr<engine::RenderTarget> createRenderTarget(int width, int height) override {
        std::unique_ptr<engine::RenderTarget> made;
        if (inner_ && !(made = inner_->createRenderTarget(width, height)))
            return nullptr;
        // Taken before the move empties `made`. The Wrapped owns the object through `inner` and
        // keeps this second pointer so that setTarget() can pass on a RenderTarget without
        // casting.
        engine::RenderTarget* target = made.get();
        return wrap(std::move(made), target, {Recording::Source::Kind::Target, width, height, {}});
    }

    void beginFrame() override {
        if (inner_)
            inner_->beginFrame();
    }

    void clear(engine::Color4B color) override {
        if (recordingFrames_)
            command(Recording::Command::Kind::Clear).color = color;
        if (inner_)
            inner_->clear(color);
    }

    void setTarget(engine::RenderTarget* target) override {
        if (recordingFrames_)
            command(Recording::Command::Kind::Target).texture = numberOf(target);
        // Null selects the screen and is passed on as null.
        if (inner_)
            inner_->setTarget(target ? static_cast<Wrapped*>(target)->target : nullptr);
    }

    void setClip(const engine::Rect* pixelRect) override {
        if (recordingFrames_) {
            Recording::Command& c = command(Recording::Command::Kind::Clip);
            c.hasClip = pixelRect != nullptr;
            // The rectangle is copied, as the caller's pointer need not last beyond the call.
            if (pixelRect)
                c.clip = *pixelRect;
        }
        if (inner_)
            inner_->setClip(pixelRect);
    }

    void drawTriangles(const engine::DeviceTexture* texture, engine::BlendMode blend,
                       std::span<const engine::Vertex> vertices,
                       std::span<const int> indices) override {
        if (recordingFrames_) {
            Recording::Frame& f = currentFrame();
            // `c` points into `f.commands`, so no further command may be added while it is in use.
            // Growing the vertex and index arrays below does not disturb it.
            Recording::Command& c = command(Recording::Command::Kind::Draw);
            c.texture = numberOf(texture);
            c.blend = blend;
            // Both starts are read before the inserts; afterwards they would point past this
            // draw's data.
            c.firstVertex = f.vertices.size();
            c.vertexCount = vertices.size();
            c.firstIndex = f.indices.size();
            c.indexCount = indices.size();
            f.vertices.insert(f.vertices.end(), vertices.begin(), vertices.end());
            f.indices.insert(f.indices.end(), indices.begin(), indices.end());
        }
        if (inner_) {
            inner_->drawTriangles(
                texture ? static_cast<const Wrapped*>(texture)->inner.get() : nullptr, blend,
                vertices, indices);
        }
    }

    void present() override {
        if (recordingFrames_) {
            // Added while the frame is still open, so that Present becomes its last command.
            // Closing first would put it in a new frame.
            command(Recording::Command::Kind::Present);
            frameOpen_ = false;
        }
        if (inner_)
            inner_->present();
    }

    engine::Image readPixels() override { return inner_ ? inner_->readPixels() : engine::Image{}; }
    engine::DrawCounts lastFrameCounts() const override {
        return inner_ ? inner_->lastFrameCounts() : engine::DrawCounts{};
    }

private:
    // A texture of the inner device with its number; keeps the books when it goes.
    class Wrapped final : public engine::RenderTarget {
    public:
        // `made` and `madeTarget` are the same object for a render target; for other textures, and
        // without an inner device, `madeTarget` is null.
        Wrapped(RecordingDevice& owner, std::unique_ptr<engine::DeviceTexture> made,
                engine::RenderTarget* madeTarget, int id, int width, int height)
            : inner(std::move(made)),
              target(madeTarget),
              number(id),
              owner_(owner),
              width_(width),
              height_(height) {}
        // Runs before `inner` is released, so the books drop the texture just ahead of the device.
        ~Wrapped() override { owner_.forget(number, bytes()); }
        int width() const override { return width_; }
        int height() const override { return height_; }
        // The cast comes first so that the product is worked out in size_t and not in int: 100 x
        // 50 gives 20000 bytes.
        size_t bytes() const { return static_cast<size_t>(width_) * height_ * 4; }

        std::unique_ptr<engine::DeviceTexture> inner;
        engine::RenderTarget* target;
        const int number;

    private:
        RecordingDevice& owner_;
        int width_, height_;
    };

    // Numbers are handed out in order and not reused, because sources stay in the recording after
    // their texture dies. With two sources present the new texture gets number 2, and its Source
    // must be pushed before another texture is wrapped.
    std::unique_ptr<Wrapped> wrap(std::unique_ptr<engine::DeviceTexture> made,
                                  engine::RenderTarget* target, Recording::Source source) {
        const int number = static_cast<int>(recording_->sources.size());
        auto wrapped = std::make_unique<Wrapped>(*this, std::move(made), target, number,
                                                 source.width, source.height);
        recording_->sources.push_back(std::move(source));
        live_.insert(number);
        liveBytes_ += wrapped->bytes();
        return wrapped;
    }

    void forget(int number, size_t bytes) {
        live_.erase(number);
        liveBytes_ -= bytes;
    }

    // Opens a frame on the first recorded call after a present, so starting to record adds no
    // empty frame by itself.
    Recording::Frame& currentFrame() {
        if (!frameOpen_) {
            recording_->frames.emplace_back();
            frameOpen_ = true;
        }
        return recording_->frames.back();
    }

    // The reference is good until the next command is added to the frame, which may move the
    // vector's storage.
    Recording::Command& command(Recording::Command::Kind kind) {
        Recording::Frame& f = currentFrame();
        f.commands.emplace_back();
        f.commands.back().kind = kind;
        return f.commands.back();
    }

    // Borrowed, not owned: it must outlive this device and the textures wrapped here.
    engine::RenderDevice* inner_;
    // Must not be null, as making a texture or recording a call uses it unchecked.
    std::shared_ptr<Recording> recording_;
    bool keepSources_;
    bool recordingFrames_ = false;
    bool frameOpen_ = false;
    std::set<int> live_;
    size_t liveBytes_ = 0;
};

}  // namespace bench
