#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/PlayFixture.h"
#include "tests/support/XvfbDisplay.h"

namespace testsupport {

// One of the renderers every drawing is checked on.
struct RendererCase {
    const char* name;
    const char* renderer;  // as --renderer and Harness::Options::renderer take it
};

inline constexpr RendererCase kRenderers[] = {
    {"software", "software"}, {"opengl", "opengl"}, {"opengles2", "opengles2"}};

// The real game, booted by the test, on the renderer of the case: an X display of its own
// (Xvfb) for the OpenGL ones.
class RendererPlayFixture : public PlayFixture, public ::testing::WithParamInterface<RendererCase> {
protected:
    void SetUp() override {
        if (std::string(GetParam().renderer) != "software") {
            display.emplace();
            ASSERT_TRUE(display->ready()) << display->error();
        }
    }
    void TearDown() override {
        shutDownGame();
        display.reset();
    }

    std::optional<XvfbDisplay> display;
};

}  // namespace testsupport
