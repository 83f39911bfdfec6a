#pragma once

// A window whose device is a RecordingDevice over another window's device (an
// offscreen picture of the software renderer, or nothing at all).

#include <memory>
#include <string>
#include <utility>

#include "bench/support/RecordingDevice.h"
#include "engine/platform/headless/HeadlessWindow.h"
#include "engine/platform/Window.h"

namespace bench {

class RecordingWindow final : public engine::Window {
public:
    // Over a 960 x 640 offscreen picture drawn by the software renderer, as the harness draws.
    static std::unique_ptr<RecordingWindow> offscreen(std::shared_ptr<Recording> recording,
                                                      bool keepSources) {
        return std::make_unique<RecordingWindow>(engine::HeadlessWindow::open("bench", 960, 640),
                                                 std::move(recording), keepSources);
    }
    // Over nothing: draws nothing (the cost of the engine alone).
    static std::unique_ptr<RecordingWindow> null(std::shared_ptr<Recording> recording) {
        return std::make_unique<RecordingWindow>(nullptr, std::move(recording), false);
    }

    RecordingWindow(std::unique_ptr<engine::Window> inner, std::shared_ptr<Recording> recording,
                    bool keepSources)
        : inner_(std::move(inner)),
          device_(inner_ ? &inner_->device() : nullptr, std::move(recording), keepSources) {}

    engine::RenderDevice& device() override { return device_; }
    RecordingDevice& recorder() { return device_; }
    engine::Size pixelSize() const override { return device_.outputSize(); }
    const std::string& title() const override { return title_; }

private:
    std::unique_ptr<engine::Window> inner_;
    RecordingDevice device_;
    std::string title_ = "bench";
};

}  // namespace bench
