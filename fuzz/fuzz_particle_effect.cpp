// Feeds arbitrary bytes to the particle system as the effect shown at every find, next to its
// real picture, and runs the effect over short and long frames. Whatever the list says, every
// emitter value must lie within its limit, the effect must hold at most its limit of
// particles, and every quad it draws must be finite and no larger than the largest particle.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Affine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "fuzz/support/FuzzWorkspace.h"
#include "tests/support/CapturingDevice.h"

namespace {

using engine::EmitterConfig;

// The lambda initialises a static, so the picture is copied in once per process; later calls only
// return the same workspace.
fuzzsupport::FuzzWorkspace& workspace() {
    static fuzzsupport::FuzzWorkspace& ws = []() -> fuzzsupport::FuzzWorkspace& {
        auto& made = fuzzsupport::FuzzWorkspace::instance(true);
        made.copyIn("Resources/starteffect.png", "starteffect.png");
        return made;
    }();
    return ws;
}

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Written so that a value that is not a number fails too.
bool within(float value, float low, float high) {
    return value >= low && value <= high;
}
// For values that may take either sign: a limit of 5 admits -5 to 5.
bool within(float value, float limit) {
    return within(value, -limit, limit);
}

// Checks the configuration after loading, so it sees the values the effect will really run with.
// The limits come from EmitterConfig itself, and a change to them there carries over to this
// check.
void checkLimits(const EmitterConfig& c) {
    // kForever is a marker and not a length of time, so it is compared for equality apart from the
    // range. The variance may be negative, unlike the lifespan it belongs to.
    const bool counts = c.maxParticles >= 0 && c.maxParticles <= EmitterConfig::kMaxParticles &&
                        within(c.emissionRate, 0, EmitterConfig::kMaxEmissionRate) &&
                        (c.duration == EmitterConfig::kForever ||
                         within(c.duration, 0, EmitterConfig::kMaxDuration)) &&
                        within(c.lifespan, 0, EmitterConfig::kMaxLifespan) &&
                        within(c.lifespanVariance, EmitterConfig::kMaxLifespan);
    const float size = EmitterConfig::kMaxParticleSize;
    // kSameAsStart is likewise let through by equality, as it stands for no size of its own.
    const bool sizes =
        within(c.startSize, 0, size) && within(c.startSizeVariance, size) &&
        (c.finishSize == EmitterConfig::kSameAsStart || within(c.finishSize, 0, size)) &&
        within(c.finishSizeVariance, size);
    const float degrees = EmitterConfig::kMaxDegrees;
    const bool angles =
        within(c.angle, degrees) && within(c.angleVariance, degrees) &&
        within(c.rotationStart, degrees) && within(c.rotationStartVariance, degrees) &&
        within(c.rotationEnd, degrees) && within(c.rotationEndVariance, degrees) &&
        within(c.rotatePerSecond, degrees) && within(c.rotatePerSecondVariance, degrees);
    const float distance = EmitterConfig::kMaxDistance;
    const bool motion =
        within(c.sourcePosition.x, distance) && within(c.sourcePosition.y, distance) &&
        within(c.sourcePositionVariance.x, distance) &&
        within(c.sourcePositionVariance.y, distance) && within(c.gravity.x, distance) &&
        within(c.gravity.y, distance) && within(c.speed, distance) &&
        within(c.speedVariance, distance) && within(c.radialAcceleration, distance) &&
        within(c.radialAccelerationVariance, distance) &&
        within(c.tangentialAcceleration, distance) &&
        within(c.tangentialAccelerationVariance, distance) && within(c.maxRadius, distance) &&
        within(c.maxRadiusVariance, distance) && within(c.minRadius, distance) &&
        within(c.minRadiusVariance, distance);
    bool colours = true;
    // Each colour is paired with its lowest allowed channel value: 0 for the colours themselves,
    // -1 for the variances, which may also take away. The upper bound is 1 for all four.
    for (const auto& [colour, low] : {std::pair{c.startColor, 0.0f},
                                      {c.finishColor, 0.0f},
                                      {c.startColorVariance, -1.0f},
                                      {c.finishColorVariance, -1.0f}}) {
        colours = colours && within(colour.r, low, 1) && within(colour.g, low, 1) &&
                  within(colour.b, low, 1) && within(colour.a, low, 1);
    }
    if (!counts || !sizes || !angles || !motion || !colours) {
        fault("an emitter value lies beyond its limit");
    }
}

// Gives the upper bound for a particle's side that the area and drawing checks use. Variances may
// be negative, hence the absolute values: a start of 20 with variance -5 gives 25, a finish of 30
// with variance 4 gives 34, and the result is 34. A finish of kSameAsStart adds nothing to the
// bound.
float largestSize(const EmitterConfig& c) {
    float largest = c.startSize + std::abs(c.startSizeVariance);
    if (c.finishSize != EmitterConfig::kSameAsStart) {
        largest = std::max(largest, c.finishSize + std::abs(c.finishSizeVariance));
    }
    return largest;
}

// Draws the effect and checks every quad: finite corners no farther apart than the diagonal
// of the largest particle.
void checkDrawing(engine::ParticleSystem& system, float largest) {
    testsupport::CapturingDevice device;
    engine::RenderQueue queue(device);
    queue.beginFrame();
    system.draw(queue, engine::Affine());
    // The batches are read only after the flush, so that quads still waiting in the queue are
    // counted too.
    queue.flush();
    size_t quads = 0;
    // Corners of a turned square lie at most its side times the square root of 2 apart. The factor
    // is that root rounded up, and the added 1 leaves room for float rounding: a largest size of
    // 10 allows 15.143.
    const float diagonal = largest * 1.4143f + 1;
    for (const auto& batch : device.batches) {
        // Four vertices make one quad. Writing q + 3 on the left avoids subtracting from an
        // unsigned size, which would wrap round for an empty batch.
        for (size_t q = 0; q + 3 < batch.vertices.size(); q += 4, ++quads) {
            const engine::Vertex* corner = &batch.vertices[q];
            for (int k = 0; k < 4; ++k) {
                if (!std::isfinite(corner[k].x) || !std::isfinite(corner[k].y)) {
                    fault("a particle was drawn at a place that is not a number");
                }
                // Each axis is measured from the first corner, and the test is negated so that a
                // difference that is not a number fails as well.
                if (!(std::abs(corner[k].x - corner[0].x) <= diagonal &&
                      std::abs(corner[k].y - corner[0].y) <= diagonal)) {
                    fault("a particle was drawn larger than the largest particle");
                }
            }
        }
    }
    // Fewer quads than particles are accepted; only a surplus is a fault.
    if (quads > system.particleCount()) {
        fault("more quads were drawn than there are particles");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    workspace();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Has to come before create(), which reads the list by this name; each input replaces the one
    // before.
    workspace().write("starteffect.plist", data, size);
    engine::ParticleSystem* system = engine::ParticleSystem::create("starteffect.plist");
    // Even a list that makes no sense must still yield a system, so null is a fault here and not a
    // refusal.
    if (!system) {
        fault("no particle system was made");
    }
    const EmitterConfig& config = system->config();
    checkLimits(config);
    const float largest = largestSize(config);
    // Bounds the total area drawn, as many large particles can each be within their limits and
    // still be costly together. With 100 particles of at most 34 a side it is 100 * 34 * 34 =
    // 115600.
    if (static_cast<float>(config.maxParticles) * largest * largest >
        EmitterConfig::kMaxParticleArea) {
        fault("the particles may cover more than the limit");
    }
    // A frame, a long one in the middle of a life, and one that reaches the end of long lives.
    for (const float dt : {1 / 60.0f, 0.5f, 30.0f}) {
        // The steps add up on one system, so each check sees the state the earlier frames left
        // behind.
        system->update(dt);
        if (system->particleCount() > static_cast<size_t>(config.maxParticles)) {
            fault("the effect holds more particles than its limit");
        }
        checkDrawing(*system, largest);
    }
    // Releases what this run left in the pool; without it, objects would pile up from one input to
    // the next.
    engine::AutoreleasePool::instance().drain();
    return 0;
}
