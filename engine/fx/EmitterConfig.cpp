#include "engine/fx/EmitterConfig.h"

#include <algorithm>
#include <string>

#include "engine/io/Value.h"

namespace engine {
namespace {

constexpr int64_t kGlOne = 1;
constexpr int64_t kGlSrcAlpha = 770;

float number(const Value& dictionary, const char* key, float fallback) {
    return static_cast<float>(dictionary[key].asDouble(fallback));
}

EmitterConfig::Color color(const Value& dictionary, const std::string& prefix,
                           const EmitterConfig::Color& fallback) {
    return {number(dictionary, (prefix + "Red").c_str(), fallback.r),
            number(dictionary, (prefix + "Green").c_str(), fallback.g),
            number(dictionary, (prefix + "Blue").c_str(), fallback.b),
            number(dictionary, (prefix + "Alpha").c_str(), fallback.a)};
}

}  // namespace

EmitterConfig EmitterConfig::fromDictionary(const Value& d) {
    EmitterConfig c;
    c.mode = d["emitterType"].asInt(0) == 1 ? Mode::Radius : Mode::Gravity;
    switch (d["positionType"].asInt(0)) {
        case 1:
            c.positionType = PositionType::Relative;
            break;
        case 2:
            c.positionType = PositionType::Grouped;
            break;
        default:
            c.positionType = PositionType::Free;
    }
    c.maxParticles = static_cast<int>(std::max<int64_t>(0, d["maxParticles"].asInt(0)));
    c.duration = number(d, "duration", kForever);
    if (c.duration < 0) {
        c.duration = kForever;
    }
    c.lifespan = std::max(0.0f, number(d, "particleLifespan", c.lifespan));
    c.lifespanVariance = number(d, "particleLifespanVariance", 0);
    const float defaultRate = c.lifespan > 0 ? static_cast<float>(c.maxParticles) / c.lifespan : 0;
    c.emissionRate = std::max(0.0f, number(d, "emissionRate", defaultRate));
    c.angle = number(d, "angle", 0);
    c.angleVariance = number(d, "angleVariance", 0);
    c.sourcePosition = {number(d, "sourcePositionx", 0), number(d, "sourcePositiony", 0)};
    c.sourcePositionVariance = {number(d, "sourcePositionVariancex", 0),
                                number(d, "sourcePositionVariancey", 0)};
    c.startSize = number(d, "startParticleSize", 0);
    c.startSizeVariance = number(d, "startParticleSizeVariance", 0);
    c.finishSize = number(d, "finishParticleSize", kSameAsStart);
    c.finishSizeVariance = number(d, "finishParticleSizeVariance", 0);
    c.startColor = color(d, "startColor", c.startColor);
    c.startColorVariance = color(d, "startColorVariance", c.startColorVariance);
    c.finishColor = color(d, "finishColor", c.finishColor);
    c.finishColorVariance = color(d, "finishColorVariance", c.finishColorVariance);
    c.rotationStart = number(d, "rotationStart", 0);
    c.rotationStartVariance = number(d, "rotationStartVariance", 0);
    c.rotationEnd = number(d, "rotationEnd", 0);
    c.rotationEndVariance = number(d, "rotationEndVariance", 0);

    const int64_t source = d["blendFuncSource"].asInt(kGlSrcAlpha);
    const int64_t destination = d["blendFuncDestination"].asInt(771);
    const bool additive = destination == kGlOne && (source == kGlOne || source == kGlSrcAlpha);
    c.blend = additive ? BlendMode::Additive : BlendMode::Normal;

    c.gravity = {number(d, "gravityx", 0), number(d, "gravityy", 0)};
    c.speed = number(d, "speed", 0);
    c.speedVariance = number(d, "speedVariance", 0);
    c.radialAcceleration = number(d, "radialAcceleration", 0);
    c.radialAccelerationVariance = number(d, "radialAccelVariance", 0);
    c.tangentialAcceleration = number(d, "tangentialAcceleration", 0);
    c.tangentialAccelerationVariance = number(d, "tangentialAccelVariance", 0);

    c.maxRadius = number(d, "maxRadius", 0);
    c.maxRadiusVariance = number(d, "maxRadiusVariance", 0);
    c.minRadius = number(d, "minRadius", 0);
    c.minRadiusVariance = number(d, "minRadiusVariance", 0);
    c.rotatePerSecond = number(d, "rotatePerSecond", 0);
    c.rotatePerSecondVariance = number(d, "rotatePerSecondVariance", 0);

    c.textureFileName = d["textureFileName"].asString();
    c.hasEmbeddedTexture = !d["textureImageData"].asString().empty();
    return c;
}

}  // namespace engine
