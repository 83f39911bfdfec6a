#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Value;

// What a particle emitter is made of, as read from the widely used emitter
// keys of a particle property list. Angles in degrees, times in seconds,
// sizes and distances in design units, colour channels in [0, 1].
struct EmitterConfig {
    enum class Mode { Gravity, Radius };
    // Where live particles stay when the emitter moves: in the world (Free),
    // in the emitter's parent (Relative), or moving with the emitter (Grouped).
    enum class PositionType { Free, Relative, Grouped };
    static constexpr float kForever = -1;
    // A finish size of kSameAsStart keeps each particle's start size.
    static constexpr float kSameAsStart = -1;

    // The limits of what a list may ask for; a value beyond one is brought to it.
    static constexpr int kMaxParticles = 2000;          // live particles of one emitter
    static constexpr float kMaxEmissionRate = 1000000;  // particles per second
    static constexpr float kMaxDuration = 3600;         // seconds (a negative one: for ever)
    static constexpr float kMaxLifespan = 60;           // seconds
    static constexpr float kMaxParticleSize = 512;      // design units
    static constexpr float kMaxDistance = 16384;        // design units, and per second (²)
    static constexpr float kMaxDegrees = 3600;          // angles, and degrees per second
    // What the particles of one emitter may cover at once: maxParticles times the square of
    // the largest size (2000 particles of 64 units, or 32 of 512).
    static constexpr float kMaxParticleArea = 2000.0f * 64 * 64;  // square design units

    struct Color {
        float r = 1, g = 1, b = 1, a = 1;
    };

    Mode mode = Mode::Gravity;
    PositionType positionType = PositionType::Free;
    int maxParticles = 0;
    float duration = kForever;  // seconds of emission, or kForever
    float emissionRate = 0;     // particles per second
    float lifespan = 1, lifespanVariance = 0;
    float angle = 0, angleVariance = 0;
    Vec2 sourcePosition;  // the emitter node's initial position
    Vec2 sourcePositionVariance;
    float startSize = 0, startSizeVariance = 0;
    float finishSize = kSameAsStart, finishSizeVariance = 0;
    Color startColor, startColorVariance{0, 0, 0, 0};
    Color finishColor, finishColorVariance{0, 0, 0, 0};
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    BlendMode blend = BlendMode::Normal;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;

    // Radius mode: particles start at maxRadius and end at minRadius from
    // the source, turning rotatePerSecond degrees per second.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    std::string textureFileName;
    bool hasEmbeddedTexture = false;  // the list carries textureImageData

    // Reads the emitter keys of a property-list dictionary; missing keys keep
    // the defaults above. Without an emissionRate key the rate is
    // maxParticles / lifespan. GL blend factors ONE/ONE or SRC_ALPHA/ONE mean
    // additive blending. A value beyond its limit is brought to the nearer
    // end; one that is not a number (NaN, a string) or names no known choice
    // keeps the default: each such key adds a line to `problems`, when given.
    // Counts, rates, lifespans, sizes and colour channels are at least 0 (a
    // negative duration is for ever, a finish size of -1 kSameAsStart), the
    // variances and the rest lie within plus or minus their limit; colour
    // channels within 0 and 1, their variances within -1 and 1. A list whose
    // particles would cover more than kMaxParticleArea gets fewer of them.
    static EmitterConfig fromDictionary(const Value& dictionary,
                                        std::vector<std::string>* problems = nullptr);
};

}  // namespace engine
