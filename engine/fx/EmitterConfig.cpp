/*
 * Turns a dictionary of particle settings into an EmitterConfig, replacing bad input instead of
 * failing. Apart from the blend factors, numbers go through small readers that look up a key,
 * clamp the value or take a fallback, and describe what they changed in an optional list of
 * problems. The order matters towards the end: the particle count is cut by area once the sizes
 * are known, and the default emission rate follows from the count that is left.
 */
#include "engine/fx/EmitterConfig.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/io/Value.h"

namespace engine {
namespace {

constexpr int64_t kGlOne = 1;
constexpr int64_t kGlSrcAlpha = 770;

using Problems = std::vector<std::string>*;

// Six significant digits at most: 0.5 stays "0.5", 1234567 becomes "1.23457e+06". Integers have
// their own branch in the overload below so that they are shown in full.
std::string shown(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", number);
    return text;
}

// A number as the list wrote it.
std::string shown(const Value& value) {
    if (value.isInteger()) {
        char text[32];
        std::snprintf(text, sizeof text, "%" PRId64, value.asInt());
        return text;
    }
    return shown(value.asDouble());
}

// Written without an exponent; a float needs at most 39 digits.
std::string whole(double number) {
    char text[48];
    std::snprintf(text, sizeof text, "%.0f", number);
    return text;
}

// A null list means that the caller wants no report; the values are corrected all the same.
void note(Problems problems, const char* key, const std::string& what) {
    if (problems) {
        problems->push_back(std::string(key) + " " + what);
    }
}

// The number under key brought within [low, high]; the fallback when the key is missing or
// holds no number.
double number(const Value& d, Problems problems, const char* key, double low, double high,
              double fallback) {
    const Value& value = d[key];
    if (value.isNull()) {
        // The fallback is not clamped, so markers such as kForever and kSameAsStart can pass even
        // when they lie outside low to high. A missing key is not reported.
        return fallback;
    }
    // NAN as the default makes text and other non-numbers show up in the same test as a real nan.
    // Both must stop here, because std::clamp would let a nan through.
    const double read = value.asDouble(NAN);
    if (std::isnan(read)) {
        note(problems, key,
             std::string(value.isReal() ? "is not a number (nan)" : "is not a number") + "; " +
                 shown(fallback) + " is used");
        return fallback;
    }
    // Infinities end up at the nearer bound. With a range of 0 to 10, 12 becomes 10 and is
    // reported, while 10 itself passes silently.
    const double kept = std::clamp(read, low, high);
    if (kept != read) {
        note(problems, key,
             shown(value) + " is outside " + shown(low) + " to " + shown(high) + "; " +
                 shown(kept) + " is used");
    }
    return kept;
}

// The range is the same on both sides of zero. Variances are read this way and may be negative,
// which is why limitArea takes their absolute value.
float limited(const Value& d, Problems problems, const char* key, float limit, float fallback) {
    return static_cast<float>(number(d, problems, key, -limit, limit, fallback));
}

float atLeastZero(const Value& d, Problems problems, const char* key, float limit, float fallback) {
    return static_cast<float>(number(d, problems, key, 0, limit, fallback));
}

// One of the choices 0 to count - 1; the fallback for anything else.
int64_t choice(const Value& d, Problems problems, const char* key, int64_t count,
               int64_t fallback) {
    const Value& value = d[key];
    if (value.isNull()) {
        return fallback;
    }
    const double read = value.asDouble(NAN);
    // A nan fails the first comparison, 1.5 fails the last, and 2 fails the middle one when count
    // is 2. The range is tested before the cast because converting a double that does not fit
    // int64_t is undefined.
    if (read >= 0 && read < static_cast<double>(count) && read == std::trunc(read)) {
        return static_cast<int64_t>(read);
    }
    note(problems, key,
         (std::isnan(read) ? std::string("is not a number") : shown(value) + " is not one of") +
             " 0 to " + std::to_string(count - 1) + "; " + std::to_string(fallback) + " is used");
    return fallback;
}

EmitterConfig::Color color(const Value& d, Problems problems, const std::string& prefix, float low,
                           const EmitterConfig::Color& fallback) {
    auto channel = [&](const char* name, float value) {
        // Joins the prefix and the channel name into the key, so "startColor" and "Red" read
        // "startColorRed". The upper bound is 1; callers pass low as 0 for colours and -1 for
        // variances.
        return static_cast<float>(number(d, problems, (prefix + name).c_str(), low, 1, value));
    };
    return {channel("Red", fallback.r), channel("Green", fallback.g), channel("Blue", fallback.b),
            channel("Alpha", fallback.a)};
}

// Fewer particles when all of them, at their largest, would cover more than the limit.
void limitArea(EmitterConfig& c, Problems problems) {
    // The start size is already zero or more, so adding the size of the variance gives the largest
    // start.
    float largest = c.startSize + std::abs(c.startSizeVariance);
    if (c.finishSize != EmitterConfig::kSameAsStart) {
        largest = std::max(largest, c.finishSize + std::abs(c.finishSizeVariance));
    }
    // Each particle counts as a square of the largest side: 100 particles of up to 50 units cover
    // 100 * 2500 = 250000.
    const float area = static_cast<float>(c.maxParticles) * largest * largest;
    if (area <= EmitterConfig::kMaxParticleArea) {
        return;
    }
    // Particles of size zero have no area and returned above, so the divisor is not zero. The cast
    // rounds down, to 0 when a single particle exceeds the limit.
    const int kept = static_cast<int>(EmitterConfig::kMaxParticleArea / (largest * largest));
    note(problems, "maxParticles",
         std::to_string(c.maxParticles) + " of up to " + shown(largest) + " units would cover " +
             whole(area) + " square units, more than the limit of " +
             whole(EmitterConfig::kMaxParticleArea) + "; " + std::to_string(kept) + " are used");
    c.maxParticles = kept;
}

}  // namespace

EmitterConfig EmitterConfig::fromDictionary(const Value& d, std::vector<std::string>* problems) {
    EmitterConfig c;
    // Choice 0, a missing key and a rejected value all give Gravity.
    c.mode = choice(d, problems, "emitterType", 2, 0) == 1 ? Mode::Radius : Mode::Gravity;
    switch (choice(d, problems, "positionType", 3, 0)) {
        case 1:
            c.positionType = PositionType::Relative;
            break;
        case 2:
            c.positionType = PositionType::Grouped;
            break;
        default:
            c.positionType = PositionType::Free;
    }
    // Clamped before the cast, which then drops a fraction without a note: 10.7 becomes 10.
    c.maxParticles = static_cast<int>(number(d, problems, "maxParticles", 0, kMaxParticles, 0));
    // Any negative duration is for ever.
    c.duration =
        static_cast<float>(number(d, problems, "duration", -HUGE_VAL, kMaxDuration, kForever));
    // The low bound of -HUGE_VAL let negative durations through without a note. Folding them here,
    // -3 for example, leaves one value that means for ever.
    if (c.duration < 0) {
        c.duration = kForever;
    }
    // The fallback is the value the new config already holds, as for the colours below.
    c.lifespan = atLeastZero(d, problems, "particleLifespan", kMaxLifespan, c.lifespan);
    c.lifespanVariance = limited(d, problems, "particleLifespanVariance", kMaxLifespan, 0);
    c.angle = limited(d, problems, "angle", kMaxDegrees, 0);
    c.angleVariance = limited(d, problems, "angleVariance", kMaxDegrees, 0);
    c.sourcePosition = {limited(d, problems, "sourcePositionx", kMaxDistance, 0),
                        limited(d, problems, "sourcePositiony", kMaxDistance, 0)};
    c.sourcePositionVariance = {limited(d, problems, "sourcePositionVariancex", kMaxDistance, 0),
                                limited(d, problems, "sourcePositionVariancey", kMaxDistance, 0)};
    c.startSize = atLeastZero(d, problems, "startParticleSize", kMaxParticleSize, 0);
    c.startSizeVariance = limited(d, problems, "startParticleSizeVariance", kMaxParticleSize, 0);
    // kSameAsStart is the one negative finish size.
    if (d["finishParticleSize"].asDouble(0) != kSameAsStart) {
        // A missing key reads as 0 in the test above, enters here and takes kSameAsStart as its
        // fallback. Other negative sizes are raised to 0 with a note.
        c.finishSize =
            atLeastZero(d, problems, "finishParticleSize", kMaxParticleSize, kSameAsStart);
    }
    c.finishSizeVariance = limited(d, problems, "finishParticleSizeVariance", kMaxParticleSize, 0);
    c.startColor = color(d, problems, "startColor", 0, c.startColor);
    c.startColorVariance = color(d, problems, "startColorVariance", -1, c.startColorVariance);
    c.finishColor = color(d, problems, "finishColor", 0, c.finishColor);
    c.finishColorVariance = color(d, problems, "finishColorVariance", -1, c.finishColorVariance);
    c.rotationStart = limited(d, problems, "rotationStart", kMaxDegrees, 0);
    c.rotationStartVariance = limited(d, problems, "rotationStartVariance", kMaxDegrees, 0);
    c.rotationEnd = limited(d, problems, "rotationEnd", kMaxDegrees, 0);
    c.rotationEndVariance = limited(d, problems, "rotationEndVariance", kMaxDegrees, 0);

    const int64_t source = d["blendFuncSource"].asInt(kGlSrcAlpha);
    const int64_t destination = d["blendFuncDestination"].asInt(771);
    // Additive needs a destination of 1 and a source of 1 or 770. Other pairs become Normal
    // without a note, as does a missing destination, which reads as 771.
    const bool additive = destination == kGlOne && (source == kGlOne || source == kGlSrcAlpha);
    c.blend = additive ? BlendMode::Additive : BlendMode::Normal;

    // The gravity and radius settings are both read whatever the mode, so problems in the unused
    // group are reported too.
    c.gravity = {limited(d, problems, "gravityx", kMaxDistance, 0),
                 limited(d, problems, "gravityy", kMaxDistance, 0)};
    c.speed = limited(d, problems, "speed", kMaxDistance, 0);
    c.speedVariance = limited(d, problems, "speedVariance", kMaxDistance, 0);
    c.radialAcceleration = limited(d, problems, "radialAcceleration", kMaxDistance, 0);
    // This key and tangentialAccelVariance shorten the word that radialAcceleration and
    // tangentialAcceleration spell out; with another spelling the value would count as missing and
    // become 0.
    c.radialAccelerationVariance = limited(d, problems, "radialAccelVariance", kMaxDistance, 0);
    c.tangentialAcceleration = limited(d, problems, "tangentialAcceleration", kMaxDistance, 0);
    c.tangentialAccelerationVariance =
        limited(d, problems, "tangentialAccelVariance", kMaxDistance, 0);

    c.maxRadius = limited(d, problems, "maxRadius", kMaxDistance, 0);
    c.maxRadiusVariance = limited(d, problems, "maxRadiusVariance", kMaxDistance, 0);
    c.minRadius = limited(d, problems, "minRadius", kMaxDistance, 0);
    c.minRadiusVariance = limited(d, problems, "minRadiusVariance", kMaxDistance, 0);
    c.rotatePerSecond = limited(d, problems, "rotatePerSecond", kMaxDegrees, 0);
    c.rotatePerSecondVariance = limited(d, problems, "rotatePerSecondVariance", kMaxDegrees, 0);

    // Has to follow the sizes and maxParticles, which it reads, and come before the rate, which
    // uses the reduced count.
    limitArea(c, problems);
    // Enough to replace the particles as they expire: 200 particles living 4 seconds give 50 a
    // second. A lifespan of 0 gives a rate of 0 and avoids the division.
    const float defaultRate = c.lifespan > 0 ? static_cast<float>(c.maxParticles) / c.lifespan : 0;
    // The default is capped by hand because fallbacks are not clamped.
    c.emissionRate = atLeastZero(d, problems, "emissionRate", kMaxEmissionRate,
                                 std::min(defaultRate, kMaxEmissionRate));

    c.textureFileName = d["textureFileName"].asString();
    // Records just that embedded data is present; the data itself is not decoded or checked here.
    c.hasEmbeddedTexture = !d["textureImageData"].asString().empty();
    return c;
}

}  // namespace engine
