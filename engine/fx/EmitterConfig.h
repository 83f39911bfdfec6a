#pragma once

#include <string>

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
    // additive blending.
    static EmitterConfig fromDictionary(const Value& dictionary);
};

}  // namespace engine
