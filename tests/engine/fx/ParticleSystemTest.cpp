/*
 * Checks particle effects from the property list to the pixels: how a dictionary becomes an
 * EmitterConfig, how emission, lifetime and motion unfold over time, and what is finally drawn.
 * Tests of the reading call fromDictionary() directly, while others change a one-particle
 * configuration, hang the system into the fixture's running scene and advance the harness before
 * looking at counts, positions or a frame. The harness also collects log events, through which the
 * tests see the problems that a faulty list or a missing file reports. Tables of cases hold a
 * check or a settings function next to the values it belongs to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Value.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/Stage.h"
#include "engine/View.h"
#include "tests/support/NonFinite.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

using testsupport::kInf;
using testsupport::kNan;

constexpr float kFrame = Harness::kFrameSeconds;

// One particle that never dies unless told: easy to follow frame by frame.
EmitterConfig singleParticle() {
    EmitterConfig c;
    // With room for one particle the high rate merely makes it appear at once; further births find
    // no free place.
    c.maxParticles = 1;
    c.emissionRate = 1000;
    // Far longer than the tests here run, so the particle lives on wherever a test leaves this
    // value.
    c.lifespan = 100;
    c.startSize = 40;
    // Start and finish colour agree, so a pixel can be checked at whatever age the particle has.
    c.startColor = {1, 0, 0, 1};
    c.finishColor = {1, 0, 0, 1};
    return c;
}

// Takes the entries by value, so they can be moved into the dictionary while the const case tables
// keep theirs.
Value dictionary(std::vector<std::pair<std::string, Value>> entries) {
    ValueDict d;
    for (auto& [key, value] : entries) {
        d.set(key, std::move(value));
    }
    return Value(std::move(d));
}

// Compares per axis, so the tolerance is a square around b and not a circle; a NaN coordinate
// gives false.
bool near(Vec2 a, Vec2 b, float tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

class ParticleSystemTest : public testsupport::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        scene = runScene(Scene::create());
    }

    // A plain white picture, so drawn particles show their own colour.
    static Texture* whiteTexture() {
        // 8 by 8 pixels of four bytes, 255 in each channel: multiplying by white leaves the
        // particle colour as it is.
        Image image;
        image.width = image.height = 8;
        image.pixels.assign(8 * 8 * 4, 255);
        return Stage::instance()->textureCache().addImage(image, "test:white");
    }

    // Without a parent the system goes straight into the scene. A test that lets the system leave
    // its parent and goes on using it has to retain it first.
    ParticleSystem* addSystem(const EmitterConfig& config, Node* parent = nullptr) {
        ParticleSystem* system = ParticleSystem::createWithConfig(config, whiteTexture());
        (parent ? parent : scene)->addChild(system);
        return system;
    }

    // Copies the texts, so the result stays valid when the event list grows or is cleared.
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        for (const Event& e : harness->events().eventsOfKind("log")) {
            lines.push_back(e.text("text"));
        }
        return lines;
    }

    // Both parts have to stand in the same line; found in two different lines they do not count.
    bool logMentions(const std::string& a, const std::string& b) const {
        for (const std::string& line : logLines()) {
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    Scene* scene = nullptr;
};

TEST_F(ParticleSystemTest, ReadsTheSparkleEffectOfTheGame) {
    ParticleSystem* sparkle = ParticleSystem::create("starteffect.plist");
    const EmitterConfig& c = sparkle->config();
    EXPECT_EQ(c.maxParticles, 36);
    EXPECT_FLOAT_EQ(c.duration, 0.25f);
    // The list's lifespan is 0.7 s, so the derived rate is about 51.4 particles per second.
    EXPECT_FLOAT_EQ(c.emissionRate, 36 / 0.7f) << "no emissionRate key: maxParticles / lifespan";
    EXPECT_EQ(c.mode, EmitterConfig::Mode::Gravity);
    EXPECT_EQ(sparkle->blendMode(), BlendMode::Additive) << "770 / 1 blends additively";
    EXPECT_FLOAT_EQ(c.gravity.y, -120);
    EXPECT_FLOAT_EQ(c.finishColor.a, 0);
    ASSERT_NE(sparkle->texture(), nullptr) << "starteffect.png next to the list";
    EXPECT_TRUE(sparkle->isActive());
    EXPECT_THAT(logLines(), ::testing::IsEmpty());
}

struct KeyCase {
    const char* name;
    std::vector<std::pair<std::string, Value>> entries;
    // A plain function pointer, which lambdas without captures convert to, so a case brings no
    // state besides its entries.
    bool (*holds)(const EmitterConfig&);
};

TEST_F(ParticleSystemTest, ReadsTheEmitterKeys) {
    // Entries left out keep their defaults, so a case names just the keys it is about. Among the
    // blend pairs the destination factor makes the difference: with source 1 in both, 1 gives
    // additive and 771 normal.
    const std::vector<KeyCase> cases = {
        {"ONE/ONE is additive",
         {{"blendFuncSource", 1}, {"blendFuncDestination", 1}},
         [](const EmitterConfig& c) { return c.blend == BlendMode::Additive; }},
        {"SRC_ALPHA/ONE_MINUS_SRC_ALPHA is normal",
         {{"blendFuncSource", 770}, {"blendFuncDestination", 771}},
         [](const EmitterConfig& c) { return c.blend == BlendMode::Normal; }},
        {"ONE/ONE_MINUS_SRC_ALPHA is normal",
         {{"blendFuncSource", 1}, {"blendFuncDestination", 771}},
         [](const EmitterConfig& c) { return c.blend == BlendMode::Normal; }},
        {"emitterType 1 is radius mode",
         {{"emitterType", 1}, {"maxRadius", 80.0}, {"minRadius", 10.0}, {"rotatePerSecond", 45.0}},
         [](const EmitterConfig& c) {
             return c.mode == EmitterConfig::Mode::Radius && c.maxRadius == 80 &&
                    c.minRadius == 10 && c.rotatePerSecond == 45;
         }},
        {"an explicit emission rate wins",
         {{"maxParticles", 10}, {"particleLifespan", 2.0}, {"emissionRate", 3.0}},
         [](const EmitterConfig& c) { return c.emissionRate == 3; }},
        {"without a rate: maxParticles / lifespan",
         {{"maxParticles", 10}, {"particleLifespan", 2.0}},
         [](const EmitterConfig& c) { return c.emissionRate == 5; }},
        {"duration -1 is forever",
         {{"duration", -1.0}},
         [](const EmitterConfig& c) { return c.duration == EmitterConfig::kForever; }},
        {"finish size -1 keeps the start size",
         {{"finishParticleSize", -1.0}},
         [](const EmitterConfig& c) { return c.finishSize == EmitterConfig::kSameAsStart; }},
        {"positionType 1 is relative",
         {{"positionType", 1}},
         [](const EmitterConfig& c) {
             return c.positionType == EmitterConfig::PositionType::Relative;
         }},
        {"positionType 2 is grouped",
         {{"positionType", 2}},
         [](const EmitterConfig& c) {
             return c.positionType == EmitterConfig::PositionType::Grouped;
         }},
        {"no positionType is free",
         {},
         [](const EmitterConfig& c) {
             return c.positionType == EmitterConfig::PositionType::Free;
         }},
        {"integers stand for reals",
         {{"speed", 120}, {"gravityx", 5}, {"sourcePositionVariancey", 7}},
         [](const EmitterConfig& c) {
             return c.speed == 120 && c.gravity.x == 5 && c.sourcePositionVariance.y == 7;
         }},
        {"colour channels by name",
         {{"startColorRed", 0.25}, {"startColorVarianceBlue", 0.5}, {"finishColorAlpha", 0.0}},
         [](const EmitterConfig& c) {
             // Green is not in the dictionary and shows that naming red leaves the other channels
             // at their default of 1.
             return c.startColor.r == 0.25f && c.startColorVariance.b == 0.5f &&
                    c.finishColor.a == 0 && c.startColor.g == 1;
         }},
    };
    for (const KeyCase& k : cases) {
        // A fresh dictionary per case keeps one case's keys out of the next.
        EXPECT_TRUE(k.holds(EmitterConfig::fromDictionary(dictionary(k.entries)))) << k.name;
    }
}

// The check looks at the value that is used and the text at what is reported, since a limit that
// acts silently would hide a mistake in the list.
struct LimitCase {
    const char* name;
    std::vector<std::pair<std::string, Value>> entries;
    bool (*holds)(const EmitterConfig&);
    std::string problem;  // the one line the reading notes, or none
};

TEST_F(ParticleSystemTest, ValuesBeyondTheirLimitsAreBroughtToThemAndNamed) {
    // Numbers past a range go to its nearer end, infinities included, while NaN and words fall
    // back to 0. The particle count is also bound by area: the largest side is 500 + 12 = 512
    // units, one particle covers 512 * 512 = 262144, and 8192000 / 262144 = 31.25 leaves 31. The
    // finish size counts as well as the start size, as the case with a finish size of 512 shows.
    const std::vector<LimitCase> cases = {
        {"a count beyond the int range",
         {{"maxParticles", int64_t{2000000000}}},
         [](const EmitterConfig& c) { return c.maxParticles == EmitterConfig::kMaxParticles; },
         "maxParticles 2000000000 is outside 0 to 2000; 2000 is used"},
        {"a count beyond the 64-bit range",
         {{"maxParticles", 1e300}},
         [](const EmitterConfig& c) { return c.maxParticles == EmitterConfig::kMaxParticles; },
         "maxParticles 1e+300 is outside 0 to 2000; 2000 is used"},
        {"a negative count",
         {{"maxParticles", -5}},
         [](const EmitterConfig& c) { return c.maxParticles == 0; },
         "maxParticles -5 is outside 0 to 2000; 0 is used"},
        {"a count that is not a number",
         {{"maxParticles", kNan}},
         [](const EmitterConfig& c) { return c.maxParticles == 0; },
         "maxParticles is not a number (nan); 0 is used"},
        {"a count written as a word",
         {{"maxParticles", "many"}},
         [](const EmitterConfig& c) { return c.maxParticles == 0; },
         "maxParticles is not a number; 0 is used"},
        {"a huge start size",
         {{"startParticleSize", 1e7}},
         [](const EmitterConfig& c) { return c.startSize == EmitterConfig::kMaxParticleSize; },
         "startParticleSize 1e+07 is outside 0 to 512; 512 is used"},
        {"a huge negative size variance",
         {{"finishParticleSizeVariance", -1e9}},
         [](const EmitterConfig& c) { return c.finishSizeVariance == -512; },
         "finishParticleSizeVariance -1e+09 is outside -512 to 512; -512 is used"},
        {"an infinite speed",
         {{"speed", kInf}},
         [](const EmitterConfig& c) { return c.speed == EmitterConfig::kMaxDistance; },
         "speed inf is outside -16384 to 16384; 16384 is used"},
        {"gravity that is not a number",
         {{"gravityy", kNan}},
         [](const EmitterConfig& c) { return c.gravity.y == 0; },
         "gravityy is not a number (nan); 0 is used"},
        {"an endless lifespan",
         {{"particleLifespan", kInf}},
         [](const EmitterConfig& c) { return c.lifespan == EmitterConfig::kMaxLifespan; },
         "particleLifespan inf is outside 0 to 60; 60 is used"},
        {"an endless but positive duration",
         {{"duration", 1e30}},
         [](const EmitterConfig& c) { return c.duration == EmitterConfig::kMaxDuration; },
         "duration 1e+30 is outside -inf to 3600; 3600 is used"},
        {"a colour channel past 1",
         {{"startColorRed", 2.5}},
         [](const EmitterConfig& c) { return c.startColor.r == 1; },
         "startColorRed 2.5 is outside 0 to 1; 1 is used"},
        {"an unknown emitter type",
         {{"emitterType", 7}},
         [](const EmitterConfig& c) { return c.mode == EmitterConfig::Mode::Gravity; },
         "emitterType 7 is not one of 0 to 1; 0 is used"},
        {"a position type that is not a whole number",
         {{"positionType", 1.5}},
         [](const EmitterConfig& c) { return c.positionType == EmitterConfig::PositionType::Free; },
         "positionType 1.5 is not one of 0 to 2; 0 is used"},
        {"many large particles are fewer",
         {{"maxParticles", 2000},
          {"startParticleSize", 500.0},
          {"startParticleSizeVariance", 12.0}},
         [](const EmitterConfig& c) { return c.maxParticles == 31 && c.startSize == 500; },
         "maxParticles 2000 of up to 512 units would cover 524288000 square units, more than "
         "the limit of 8192000; 31 are used"},
        {"fewer particles keep the rate of the list",
         {{"maxParticles", 2000}, {"finishParticleSize", 512.0}, {"emissionRate", 10.0}},
         [](const EmitterConfig& c) { return c.maxParticles == 31 && c.emissionRate == 10; },
         "maxParticles 2000 of up to 512 units would cover 524288000 square units, more than "
         "the limit of 8192000; 31 are used"},
        {"the limits themselves",
         {{"maxParticles", 2000},
          {"startParticleSize", 64.0},
          {"finishParticleSize", -1.0},
          {"particleLifespan", 60.0},
          {"duration", 3600.0},
          {"speed", -16384.0},
          {"rotatePerSecond", 3600.0}},
         [](const EmitterConfig& c) {
             // 2000 particles of 64 * 64 = 4096 square units cover exactly 8192000, which is still
             // allowed. The finish size of -1 is the marker for the start size and not a value
             // below the range.
             return c.maxParticles == 2000 && c.startSize == 64 &&
                    c.finishSize == EmitterConfig::kSameAsStart && c.lifespan == 60 &&
                    c.duration == 3600 && c.speed == -16384 && c.rotatePerSecond == 3600;
         },
         ""},
        {"any negative duration is for ever",
         {{"duration", -kInf}},
         [](const EmitterConfig& c) { return c.duration == EmitterConfig::kForever; },
         ""},
    };
    for (const LimitCase& k : cases) {
        std::vector<std::string> problems;
        const EmitterConfig config =
            EmitterConfig::fromDictionary(dictionary(k.entries), &problems);
        EXPECT_TRUE(k.holds(config)) << k.name;
        // An empty problem text stands for an empty list. Comparing whole lists also catches a
        // second, unwanted line.
        const std::vector<std::string> expected =
            k.problem.empty() ? std::vector<std::string>() : std::vector<std::string>{k.problem};
        EXPECT_EQ(problems, expected) << k.name;
    }
}

TEST_F(ParticleSystemTest, ALimitedListNamesItsFileAndKeyInTheLog) {
    const std::string folder = std::filesystem::absolute("fx-fixtures").string();
    std::filesystem::create_directories(folder);
    // The size of 8 keeps the area at 2000 * 64 = 128000, far below its limit, so the count is the
    // one thing to report.
    ASSERT_TRUE(FileUtils::writeFileAtomically(
        folder + "/huge.plist",
        std::string_view("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                         "<key>maxParticles</key><integer>10000000</integer>"
                         "<key>startParticleSize</key><real>8</real>"
                         "<key>textureFileName</key><string>starteffect.png</string>"
                         "</dict></plist>")));
    // The new folder stands behind the game's resources, so the list is found there and the
    // picture starteffect.png among the resources.
    FileUtils::instance().setSearchPaths({std::string(GLIMMER_SOURCE_DIR) + "/Resources", folder});
    ParticleSystem* system = ParticleSystem::create("huge.plist");
    EXPECT_EQ(system->config().maxParticles, EmitterConfig::kMaxParticles);
    EXPECT_EQ(logLines(), std::vector<std::string>{"Particle effect \"huge.plist\": maxParticles "
                                                   "10000000 is outside 0 to 2000; 2000 is used"});
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    // Runs one system from creation to removal for a given seed. The seed is set before the system
    // enters the scene, as a particle emitted earlier would not depend on it, and the positions
    // are copied out before the system is removed.
    auto positionsAfter = [&](uint64_t seed, int frames) {
        ParticleSystem* system = ParticleSystem::create("starteffect.plist");
        system->setRandomSeed(seed);
        system->setPosition(480, 320);
        scene->addChild(system);
        harness->advance(frames * kFrame);
        std::vector<Vec2> positions = system->particlePositions();
        system->removeFromParent();
        return positions;
    };
    const std::vector<Vec2> first = positionsAfter(7, 12);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(positionsAfter(7, 12), first);
    // Without this a generator that ignores its seed would pass.
    EXPECT_NE(positionsAfter(8, 12), first);
}

TEST_F(ParticleSystemTest, EmitsForItsDurationThenFinishesAndStaysInTheScene) {
    // Emission lasts until 0.5 s and a particle 0.25 s. At 0.55 s the ones born after 0.3 s still
    // live; at 0.85 s the last of them, born at about 0.5 s, is gone.
    EmitterConfig c = singleParticle();
    c.maxParticles = 50;
    c.emissionRate = 60;
    c.duration = 0.5f;
    c.lifespan = 0.25f;
    ParticleSystem* system = addSystem(c);

    harness->advance(0.25);
    EXPECT_TRUE(system->isActive());
    const size_t early = system->particleCount();
    EXPECT_GT(early, 0u);
    EXPECT_LE(early, 50u);

    harness->advance(0.3);
    EXPECT_FALSE(system->isActive()) << "emission ends after its duration";
    EXPECT_GT(system->particleCount(), 0u) << "the last particles still live";

    harness->advance(0.3);
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_EQ(system->parent(), scene) << "a finished system stays where it was added";
    EXPECT_TRUE(system->isRunning());
}

TEST_F(ParticleSystemTest, AutoRemovalTakesAFinishedSystemOutOfItsParent) {
    EmitterConfig c = singleParticle();
    // The single particle is born near the start and dies at about 0.3 s, so it outlives the
    // emission and is seen at 0.2 s but not at 0.4 s.
    c.duration = 0.1f;
    c.lifespan = 0.3f;
    ParticleSystem* system = addSystem(c);
    // Leaving the parent drops the parent's reference, and the checks after it still read the
    // system.
    system->retain();
    system->setAutoRemoveOnFinish(true);
    harness->advance(0.2);
    EXPECT_EQ(system->parent(), scene) << "still has a live particle";
    harness->advance(0.2);
    EXPECT_EQ(system->parent(), nullptr);
    EXPECT_FALSE(system->isRunning());
    system->release();
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesAndResetStartsAfresh) {
    EmitterConfig c = singleParticle();
    c.maxParticles = 100;
    // About 120 * 0.5 = 60 particles live at once in the steady state, below the capacity of 100.
    c.emissionRate = 120;
    c.lifespan = 0.5f;  // duration forever
    ParticleSystem* system = addSystem(c);
    harness->advance(1.0);
    EXPECT_TRUE(system->isActive()) << "a system without end keeps emitting";
    EXPECT_LE(system->particleCount(), 100u);

    system->stopSystem();
    // Taken right after the stop, so the next frame may lower it but not raise it.
    const size_t live = system->particleCount();
    harness->runFrame();
    EXPECT_FALSE(system->isActive());
    EXPECT_LE(system->particleCount(), live) << "no new particles once stopped";
    harness->advance(0.6);
    EXPECT_EQ(system->particleCount(), 0u);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    harness->advance(0.1);
    EXPECT_GT(system->particleCount(), 0u);
}

struct MotionCase {
    const char* name;
    void (*configure)(EmitterConfig&);
    Vec2 expected;  // after one second of life
    float tolerance;
};

TEST_F(ParticleSystemTest, ParticlesMoveAsTheirModeSays) {
    // A steady pull of 100 covers 100 / 2 = 50 units in one second; the radial case adds its
    // initial speed, 10 + 50 = 60. Their wider tolerances leave room for motion that is summed up
    // frame by frame. In radius mode the particle starts at (-radius, 0) from the emitter: 90
    // degrees per second carry it to (0, -100), and half of a 2 s life shrinks 100 to 50, giving
    // (-50, 0).
    const std::vector<MotionCase> cases = {
        {"speed along the angle (90 is up)",
         [](EmitterConfig& c) {
             c.angle = 90;
             c.speed = 100;
         },
         {0, 100},
         0.01f},
        {"gravity pulls",
         [](EmitterConfig& c) {
             c.gravity = {0, -100};
         },
         {0, -50},
         1.0f},
        {"radial acceleration pushes away from the emitter",
         [](EmitterConfig& c) {
             c.speed = 10;
             c.radialAcceleration = 100;
         },
         {60, 0},
         2.5f},
        {"radius mode circles the emitter from the maximum to the minimum radius",
         [](EmitterConfig& c) {
             c.mode = EmitterConfig::Mode::Radius;
             c.maxRadius = 100;
             c.minRadius = 100;
             c.rotatePerSecond = 90;
         },
         {0, -100},
         0.5f},
        {"radius mode shrinks the radius over the lifespan",
         [](EmitterConfig& c) {
             c.mode = EmitterConfig::Mode::Radius;
             c.lifespan = 2;
             c.maxRadius = 100;
             c.minRadius = 0;
         },
         {-50, 0},
         0.5f},
    };
    for (const MotionCase& m : cases) {
        EmitterConfig c = singleParticle();
        m.configure(c);
        ParticleSystem* system = addSystem(c);
        harness->advance(1.0);
        // Stops the test before front() is called on an empty list.
        ASSERT_EQ(system->particleCount(), 1u) << m.name;
        const Vec2 at = system->particlePositions().front();
        EXPECT_TRUE(near(at, m.expected, m.tolerance))
            << m.name << ": at (" << at.x << ", " << at.y << ")";
        system->removeFromParent();
    }
}

struct PositionTypeCase {
    EmitterConfig::PositionType type;
    const char* name;
    // Shift in world units when the emitter alone, or its parent alone, moves by 100 along x.
    float worldShiftWhenTheEmitterMoves;
    float worldShiftWhenItsParentMoves;
};

TEST_F(ParticleSystemTest, PositionTypeDecidesWhatLiveParticlesFollow) {
    const std::vector<PositionTypeCase> cases = {
        {EmitterConfig::PositionType::Free, "free", 0, 0},
        {EmitterConfig::PositionType::Relative, "relative", 0, 100},
        {EmitterConfig::PositionType::Grouped, "grouped", 100, 100},
    };
    for (const PositionTypeCase& k : cases) {
        EmitterConfig c = singleParticle();
        c.positionType = k.type;
        Node* holder = Node::create();
        scene->addChild(holder);
        ParticleSystem* system = addSystem(c, holder);
        system->setPosition(200, 200);
        // The particle has to be born at (200, 200) before the emitter moves.
        harness->runFrame();
        harness->runFrame();
        ASSERT_EQ(system->particleCount(), 1u);
        // Reads the position anew at each call. No frame runs between the moves, so a difference
        // comes from the changed transforms and not from the particle's own motion.
        auto worldX = [&] { return system->convertToWorldSpace(system->particlePositions()[0]).x; };
        const float before = worldX();

        system->setPosition(300, 200);
        EXPECT_NEAR(worldX() - before, k.worldShiftWhenTheEmitterMoves, 0.01f) << k.name;
        // Back to the start, so that the next difference is the parent's alone.
        system->setPosition(200, 200);
        holder->setPosition(100, 0);
        EXPECT_NEAR(worldX() - before, k.worldShiftWhenItsParentMoves, 0.01f) << k.name;
        holder->removeFromParent();
    }
}

struct BlendCase {
    BlendMode blend;
    uint8_t expected[3];
};

TEST_F(ParticleSystemTest, DrawsEachParticleAsAQuadOfItsColourAndSize) {
    // The green ground tells the modes apart: an opaque red particle replaces it, giving (255, 0,
    // 0), while adding keeps it, giving (255, 100, 0).
    scene->addChild(ColorLayer::create(Color4B{0, 100, 0, 255}));
    const std::vector<BlendCase> cases = {
        {BlendMode::Normal, {255, 0, 0}},
        {BlendMode::Additive, {255, 100, 0}},
    };
    for (const BlendCase& k : cases) {
        EmitterConfig c = singleParticle();
        c.blend = k.blend;
        ParticleSystem* system = addSystem(c);
        system->setPosition(480, 320);
        harness->advance(0.1);
        const Image frame = Stage::instance()->view()->device().readPixels();
        const uint8_t* centre = frame.pixel(480, 320);
        EXPECT_NEAR(centre[0], k.expected[0], 2) << static_cast<int>(k.blend);
        EXPECT_NEAR(centre[1], k.expected[1], 2) << static_cast<int>(k.blend);
        EXPECT_NEAR(centre[2], k.expected[2], 2) << static_cast<int>(k.blend);
        // Half of 40 is 20, so 17 lies inside and 23 outside. The inner point is off on both axes,
        // about 24 from the centre, which a disc of radius 20 would miss.
        const uint8_t* inside = frame.pixel(480 + 17, 320 - 17);
        const uint8_t* outside = frame.pixel(480 + 23, 320);
        EXPECT_NEAR(inside[0], 255, 2) << "a 40-unit quad reaches 17 units out";
        EXPECT_NEAR(outside[0], 0, 2) << "but not 23";
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, AMissingListGivesOneLogLineAndASystemThatDrawsNothing) {
    // Creation still returns an object when the list is missing, and it can be added and run like
    // another.
    ParticleSystem* system = ParticleSystem::create("no-such-effect.plist");
    ASSERT_NE(system, nullptr);
    scene->addChild(system);
    harness->advance(0.5);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_EQ(system->parent(), scene);
    // Stops before logLines()[0] would read past an empty list; the count also shows that the
    // frames run so far have not repeated the complaint.
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_TRUE(logMentions("no-such-effect.plist", "not found")) << logLines()[0];
}

TEST_F(ParticleSystemTest, AMissingTextureGivesOneLogLineAndNothingDrawn) {
    EmitterConfig c = singleParticle();
    ParticleSystem* system = ParticleSystem::createWithConfig(c, nullptr);
    system->setPosition(480, 320);
    scene->addChild(system);
    harness->advance(0.2);
    EXPECT_EQ(system->particleCount(), 1u) << "the system still runs";
    const Image frame = Stage::instance()->view()->device().readPixels();
    EXPECT_EQ(frame.pixel(480, 320)[0], 0) << "but draws nothing";

    const std::string folder = std::filesystem::absolute("fx-fixtures").string();
    std::filesystem::create_directories(folder);
    const std::string list = folder + "/no-texture.plist";
    ASSERT_TRUE(FileUtils::writeFileAtomically(
        list, std::string_view("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                               "<key>maxParticles</key><integer>5</integer>"
                               "<key>textureFileName</key><string>gone.png</string>"
                               "</dict></plist>")));
    FileUtils::instance().setSearchPaths({std::string(GLIMMER_SOURCE_DIR) + "/Resources", folder});
    // Lines logged by the first half of the test must not count in the checks below.
    harness->events().clear();
    ParticleSystem* loaded = ParticleSystem::create("no-texture.plist");
    EXPECT_EQ(loaded->texture(), nullptr);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_TRUE(logMentions("no-texture.plist", "gone.png")) << logLines()[0];
}

TEST_F(ParticleSystemTest, ScreenshotOfASparkleBurstMidWay) {
    scene->addChild(ColorLayer::create(Color4B{18, 16, 40, 255}));
    const struct {
        Vec2 at;
        float scale;
        uint64_t seed;
    } bursts[] = {{{240, 320}, 0.55f, 1}, {{560, 320}, 1.0f, 2}, {{800, 360}, 1.6f, 3}};
    for (const auto& b : bursts) {
        ParticleSystem* sparkle = ParticleSystem::create("starteffect.plist");
        sparkle->setRandomSeed(b.seed);
        sparkle->setScale(b.scale);
        sparkle->setPosition(b.at);
        scene->addChild(sparkle);
    }
    // Emission ends at 0.25 s and particles live about 0.7 s, so the picture shows the bursts
    // while they are still well filled.
    harness->advance(0.3);
    std::string error;
    ASSERT_TRUE(harness->screenshot(outputFolder() + "/particles-sparkle-burst.png", &error))
        << error;

    // Each burst lights the night around its place, the more the larger it is drawn, and the
    // sky away from the three stays dark. Boxes from the top-left: left, top, right, bottom.
    const Image shown = frame();
    const Color4B night{18, 16, 40, 255};
    // Counts the pixels of a box that differ from the night colour by more than the tolerance of
    // 30, as the box area minus the pixels near it.
    const auto lit = [&](int left, int top, int right, int bottom) {
        return static_cast<long>(right - left) * (bottom - top) -
               testsupport::PixelProbe::countNear(shown, left, top, right, bottom, night, 30);
    };
    const long small = lit(180, 260, 300, 380);
    const long middle = lit(480, 240, 640, 400);
    // Pixel rows count from the top, so design height 360 is row 640 - 360 = 280, the middle of
    // this box.
    const long large = lit(700, 180, 900, 380);
    EXPECT_GE(small, 300) << "the burst at scale 0.55 around (240, 320)";
    // Area grows with the square of the scale: from 0.55 to 1 by about 3.3 and from 1 to 1.6 by
    // about 2.6, so the factors 2 and 1.5 leave room for chance.
    EXPECT_GT(middle, 2 * small) << "the burst at scale 1 around (560, 320)";
    EXPECT_GT(large, middle + middle / 2) << "the burst at scale 1.6 around (800, 280)";
    EXPECT_EQ(lit(0, 0, 960, 170), 0) << "above the bursts";
    EXPECT_EQ(lit(0, 420, 960, 640), 0) << "below the bursts";
    EXPECT_EQ(lit(310, 170, 470, 420), 0) << "between the first two bursts";
    EXPECT_EQ(lit(0, 170, 170, 420), 0) << "left of the first burst";
}

}  // namespace
}  // namespace engine
