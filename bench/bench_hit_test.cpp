// A tap over 200 turned, overlapping items of the real play scene: the play
// layer's touch handling (every item's box against the tap, as a tap on no
// wanted item costs) against a plain loop that does the same test by hand:
// the tap into the layer's space once, then each item's turned, scaled box
// made from its place, size, scale and turn and tested.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/support/BenchReport.h"
#include "bench/support/GameSession.h"
#include "engine/input/Touch.h"

namespace {

constexpr size_t kItems = 200;
const engine::Vec2 kTap(480, 380);  // over the middle of the picture, in design units

// The play with 200 items and nothing left to find, so that a tap tests every item.
void prepare(bench::GameSession& session) {
    session.startPlay(0, 0, 0, 0);
    bench::GameSession::skipIntroPan();
    bench::GameSession::fillWithItems(kItems);
    GameManager::instance()->selectedLevel.findList.clear();
    session.harness().runFrame();
}

void engineTap(benchmark::State& state) {
    bench::GameSession session;
    prepare(session);
    GameScene* layer = bench::GameSession::playLayer();
    engine::Touch touch(0, kTap, 640);
    size_t under = 0;
    const engine::Vec2 local = layer->convertToNodeSpace(kTap);
    for (engine::Node* child : layer->children()) {
        under +=
            child->tag() >= GameScene::kFirstItemTag && child->boundingBox().containsPoint(local);
    }
    state.counters["items_under_tap"] = static_cast<double>(under);
    for (auto _ : state) {
        // A drag was seen: the tap is not judged a wrong one, so nothing changes.
        GameScene::scrolldetected = 1;
        layer->onTouchEnded(&touch);
    }
}

// What a hand-written hit test keeps per item.
struct Box {
    float x, y, width, height, anchorX, anchorY, scaleX, scaleY, degrees;
};

void rawTap(benchmark::State& state) {
    std::vector<Box> boxes;
    engine::Affine toLayer;
    {
        bench::GameSession session;
        prepare(session);
        GameScene* layer = bench::GameSession::playLayer();
        toLayer = layer->worldToNodeTransform();
        for (engine::Node* child : layer->children()) {
            if (child->tag() < GameScene::kFirstItemTag || child->tag() > GameScene::kLastItemTag)
                continue;
            const engine::Size size = child->contentSize();
            boxes.push_back({child->positionX(), child->positionY(), size.width, size.height,
                             child->anchorPoint().x, child->anchorPoint().y, child->scaleX(),
                             child->scaleY(), child->rotation()});
        }
    }
    for (auto _ : state) {
        const engine::Vec2 p = toLayer.apply(kTap);
        int under = 0;
        for (const Box& b : boxes) {
            const float r = b.degrees * 3.14159265f / 180;
            const float c = std::cos(r), s = std::sin(r);
            float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
            for (int k = 0; k < 4; ++k) {
                const float lx = ((k & 1) * b.width - b.anchorX * b.width) * b.scaleX;
                const float ly = ((k >> 1) * b.height - b.anchorY * b.height) * b.scaleY;
                const float wx = b.x + c * lx + s * ly, wy = b.y - s * lx + c * ly;
                minX = std::min(minX, wx), maxX = std::max(maxX, wx);
                minY = std::min(minY, wy), maxY = std::max(maxY, wy);
            }
            // Every item is tested: none of them is wanted.
            under += p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
        }
        benchmark::DoNotOptimize(under);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("engine_tap_200_items", engineTap)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("raw_box_loop_200_items", rawTap)->Unit(benchmark::kMicrosecond);
    bench::BenchReport report;
    report.runAll(&argc, argv);
    report.compareTimes(4, "tap over 200 turned, overlapping items", "engine_tap_200_items",
                        "raw_box_loop_200_items", "hand-written box loop", "<= 20 µs",
                        [](double ours, double) { return ours <= 20e-6; });
    benchmark::Shutdown();
    return 0;
}
