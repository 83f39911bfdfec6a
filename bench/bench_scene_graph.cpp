// What the scene graph costs apart from drawing pixels: whole frames of the
// stage (callbacks, actions, visit, quads into the queue) on a device that
// draws nothing, per sprite node, for nodes that stand still and for nodes
// that move every frame, at 200 and 10,000 nodes; and the action manager's
// step of 1,000 running actions.
//
// The floors are plain loops over arrays doing the least a hand-written
// program must: for moving sprites, the transform and the four corners of
// each into a vertex array; for still ones, copying the vertex array kept
// from the last frame; for actions, advancing and interpolating 1,000 moves.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/support/BenchReport.h"
#include "bench/support/Pictures.h"
#include "bench/support/RecordingWindow.h"
#include "engine/action/ActionManager.h"
#include "engine/action/MoveBy.h"
#include "engine/base/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/Stage.h"
#include "engine/testing/Harness.h"
#include "engine/View.h"

namespace {

constexpr int kActions = 1000;

// The stage on a device that draws nothing, with `count` sprites on a scene
// that is on the stage; `moving` sprites get a new place every frame.
class NullStage {
public:
    NullStage(int count, bool moving) {
        engine::Log::setStderrEnabled(false);
        harness_ = std::make_unique<engine::Harness>();
        auto* stage = engine::Stage::instance();
        stage->setView(std::make_unique<engine::View>(
            bench::RecordingWindow::null(std::make_shared<bench::Recording>())));
        engine::Texture* texture = stage->textureCache().addImage(bench::alphaSprite(), "sprite");
        scene_ = engine::Scene::create();
        for (int i = 0; i < count; ++i) {
            engine::Sprite* s = engine::Sprite::createWithTexture(texture);
            s->setPosition(static_cast<float>(i % 960), static_cast<float>(i % 640));
            s->setRotation(static_cast<float>(i % 360));
            s->setScale(0.5f + static_cast<float>(i % 5) * 0.25f);
            scene_->addChild(s);
            sprites_.push_back(s);
        }
        if (moving) {
            scene_->schedule(
                [this](float) {
                    ++tick_;
                    for (engine::Sprite* s : sprites_)
                        s->setPositionX(s->positionX() + (tick_ & 1 ? 1 : -1));
                },
                0, "move");
        }
        stage->runWithScene(scene_);
        harness_->runFrame();
    }
    engine::Harness& harness() { return *harness_; }
    engine::Scene* scene() { return scene_; }

private:
    std::unique_ptr<engine::Harness> harness_;
    engine::Scene* scene_ = nullptr;
    std::vector<engine::Sprite*> sprites_;
    unsigned tick_ = 0;
};

void engineNodes(benchmark::State& state, bool moving) {
    NullStage stage(static_cast<int>(state.range(0)), moving);
    for (auto _ : state)
        stage.harness().runFrame();
}
void engineStillNodes(benchmark::State& state) {
    engineNodes(state, false);
}
void engineMovingNodes(benchmark::State& state) {
    engineNodes(state, true);
}

// What a hand-written program keeps per sprite.
struct Placed {
    float x, y, rotation, scale;
};

void rawMovingNodes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Placed> placed;
    for (int i = 0; i < count; ++i) {
        placed.push_back({static_cast<float>(i % 960), static_cast<float>(i % 640),
                          static_cast<float>(i % 360), 0.5f + static_cast<float>(i % 5) * 0.25f});
    }
    std::vector<engine::Vertex> vertices(static_cast<size_t>(count) * 4);
    unsigned tick = 0;
    for (auto _ : state) {
        ++tick;
        for (int i = 0; i < count; ++i) {
            Placed& p = placed[i];
            p.x += tick & 1 ? 1 : -1;
            const float r = p.rotation * 3.14159265f / 180;
            const float c = std::cos(r) * p.scale, s = std::sin(r) * p.scale;
            const float corners[4][2] = {{-13, -18.5f}, {13, -18.5f}, {-13, 18.5f}, {13, 18.5f}};
            for (int k = 0; k < 4; ++k) {
                const float x = corners[k][0], y = corners[k][1];
                vertices[i * 4 + k] = {
                    p.x + c * x + s * y, 640 - (p.y - s * x + c * y), 255, 255, 255, 255,
                    k & 1 ? 1.0f : 0.0f, k & 2 ? 0.0f : 1.0f};
            }
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
}

void rawStillNodes(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    std::vector<engine::Vertex> kept(count * 4), batch(count * 4);
    for (auto _ : state) {
        std::memcpy(batch.data(), kept.data(), batch.size() * sizeof(engine::Vertex));
        benchmark::DoNotOptimize(batch.data());
        benchmark::ClobberMemory();
    }
}

void engineActions(benchmark::State& state) {
    NullStage stage(0, false);
    auto* root = stage.scene();
    for (int i = 0; i < kActions; ++i) {
        engine::Node* node = engine::Node::create();
        root->addChild(node);
        // Long enough never to end while measured.
        node->runAction(engine::MoveBy::create(1e6f, engine::Vec2(1e6f, 5e5f)));
    }
    stage.harness().runFrame();
    engine::ActionManager& actions = engine::Stage::instance()->actionManager();
    uint64_t frame = 1u << 20;
    for (auto _ : state) {
        actions.beginFrame(++frame);
        actions.update(engine::Harness::kFrameSeconds);
    }
}

void rawActions(benchmark::State& state) {
    struct Move {
        float elapsed, duration, startX, startY, dx, dy, x, y;
    };
    std::vector<Move> moves(kActions, Move{0, 1e6f, 0, 0, 1e6f, 5e5f, 0, 0});
    for (auto _ : state) {
        for (Move& m : moves) {
            m.elapsed += engine::Harness::kFrameSeconds;
            const float t = std::min(1.0f, m.elapsed / m.duration);
            m.x = m.startX + m.dx * t;
            m.y = m.startY + m.dy * t;
        }
        benchmark::DoNotOptimize(moves.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::pair<const char*, void (*)(benchmark::State&)> perNode[] = {
        {"engine_moving_nodes", engineMovingNodes},
        {"raw_moving_nodes", rawMovingNodes},
        {"engine_still_nodes", engineStillNodes},
        {"raw_still_nodes", rawStillNodes}};
    for (const auto& [name, fn] : perNode) {
        benchmark::RegisterBenchmark(name, fn)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("engine_1000_actions", engineActions)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("raw_1000_moves", rawActions)->Unit(benchmark::kMicrosecond);
    bench::BenchReport report;
    report.runAll(&argc, argv);
    for (int count : {200, 10000}) {
        std::string n = "/";
        n += std::to_string(count);
        const std::string nodes = ", " + std::to_string(count) + " nodes";
        report.compareTimes(
            3, "frame cost per moving node" + nodes, "engine_moving_nodes" + n,
            "raw_moving_nodes" + n, "raw loop", "<= 0.1 µs",
            [](double ours, double) { return ours <= 1e-7; }, count);
        report.compareTimes(
            3, "frame cost per still node" + nodes, "engine_still_nodes" + n, "raw_still_nodes" + n,
            "vertex copy", "near 0 (<= 0.01 µs)", [](double ours, double) { return ours <= 1e-8; },
            count);
    }
    report.compareTimes(3, "1,000 running actions, one frame", "engine_1000_actions",
                        "raw_1000_moves", "raw loop", "<= 0.1 ms",
                        [](double ours, double) { return ours <= 1e-4; });
    benchmark::Shutdown();
    return 0;
}
