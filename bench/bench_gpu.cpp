// The GPU path: the real play on SDL's opengles2 and opengl renderers (Mesa's llvmpipe under
// Xvfb, as the renderer parity tests draw), in picture-list and word-list mode. What the
// frames ask of the device, as the render device counts it: draw calls, texture binds,
// shader switches and texture uploads per frame of a steady play (no find, no touch; the
// countdown ticks once a second), and the render targets a transition makes once an earlier
// one has run. Counts, not times: they are the same on every machine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/BenchReport.h"
#include "bench/support/GameSession.h"
#include "engine/fx/CrossFadeTransition.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "engine/View.h"
#include "GameScene.h"

namespace {

constexpr int kSteadyFrames = 180;  // three countdown ticks
constexpr uint32_t kDrawGoal = 8;

engine::DrawCounts lastFrame() {
    return engine::Stage::instance()->view()->device().lastFrameCounts();
}

struct PlayCounts {
    engine::DrawCounts most;            // the largest of each count over the frames
    uint32_t fewestDraws = ~0u;         // the draw calls of the lightest frame
    uint32_t steadyFrameUploads = 0;    // the most uploads of a frame without a tick
    uint32_t texturesMade = 0;          // over all the frames
    uint32_t targetsPerTransition = 0;  // made by the second of two transitions
};

// Counts the frames of a steady play and of a transition after an earlier one, or false when
// the renderer cannot be had here.
bool countPlay(const std::string& renderer, int mode, PlayCounts* out) {
    engine::Harness::Options options;
    options.renderer = renderer;
    bench::GameSession session(nullptr, options);
    if (!engine::Stage::instance()->view())
        return false;
    session.startPlay(0, 0, 0, mode);
    session.harness().advance(3);  // past the opening pan
    GameManager* gm = GameManager::instance();
    for (int frame = 0; frame < kSteadyFrames; ++frame) {
        const int before = gm->remainingTime;
        session.harness().runFrame();
        const engine::DrawCounts counts = lastFrame();
        out->most.keepLargest(counts);
        out->fewestDraws = std::min(out->fewestDraws, counts.drawCalls);
        out->texturesMade += counts.texturesMade;
        if (gm->remainingTime == before)
            out->steadyFrameUploads = std::max(out->steadyFrameUploads, counts.textureUploads);
    }
    // Two transitions, as a restart and a second restart would make them.
    for (int round = 0; round < 2; ++round) {
        engine::Scene* next = engine::Scene::create();
        engine::Stage::instance()->replaceScene(engine::CrossFadeTransition::create(0.5f, next));
        uint32_t made = 0;
        for (int frame = 0; frame < 45; ++frame) {
            session.harness().runFrame();
            made += lastFrame().targetsMade;
        }
        out->targetsPerTransition = made;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);  // takes the runner's options; nothing is timed here
    using bench::BenchReport;
    for (const char* renderer : {"opengles2", "opengl"}) {
        for (int mode : {0, 1}) {
            PlayCounts counts;
            if (!countPlay(renderer, mode, &counts)) {
                std::fprintf(stderr, "no %s renderer here; its rows are left out\n", renderer);
                break;
            }
            const std::string play =
                std::string(renderer) + (mode == 0 ? ", picture list" : ", word list");
            const engine::DrawCounts& most = counts.most;
            BenchReport::result(3, "steady play frame (" + play + "): draw calls",
                                BenchReport::number("%.0f", most.drawCalls) +
                                    BenchReport::number(" (%.0f fewest)", counts.fewestDraws),
                                "8 draw calls", most.drawCalls / static_cast<double>(kDrawGoal),
                                "<= 8", most.drawCalls <= kDrawGoal);
            BenchReport::result(3,
                                "steady play frame (" + play + "): texture binds, shader switches",
                                BenchReport::number("%.0f binds", most.textureBinds) +
                                    BenchReport::number(", %.0f switches", most.shaderSwitches),
                                "-", 0, "(reported)", true);
            BenchReport::result(
                3, "steady play frame (" + play + "): texture uploads, textures made",
                BenchReport::number("%.0f uploads", counts.steadyFrameUploads) +
                    BenchReport::number(" (%.0f in a tick's frame)", most.textureUploads) +
                    BenchReport::number(", %.0f made", counts.texturesMade),
                "0 in a frame without a tick, none made", counts.steadyFrameUploads, "0, 0 made",
                counts.steadyFrameUploads == 0 && counts.texturesMade == 0);
            BenchReport::result(
                3, "render targets made by a transition after another (" + play + ")",
                BenchReport::number("%.0f", counts.targetsPerTransition), "0 (the two kept ones)",
                counts.targetsPerTransition, "0", counts.targetsPerTransition == 0);
        }
    }
    benchmark::Shutdown();
    return 0;
}
