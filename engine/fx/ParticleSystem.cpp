/*
 * Simulates particles on the CPU and turns them into quads. A property list becomes an
 * EmitterConfig, which initWithConfig() stores before it starts emission. Each update() then emits
 * what is due, ages and moves the live particles, drops the dead ones and may end by taking the
 * node out of the scene. A particle keeps its offset apart from the anchor noted at its birth;
 * particlePositions() joins the two for draw(). Random values come from one generator per system,
 * so the order in which they are drawn is part of the result.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/TextureCache.h"
#include "engine/Stage.h"

namespace engine {
namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

// Systems made one after another get different, but reproducible, seeds.
uint64_t nextDefaultSeed = 0x5eed;

// The clamp comes before the cast because a byte wraps: 1.01 would round to 258 and be stored as
// 2. In range, 0.5 becomes 127.5 and rounds to 128.
uint8_t channel(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

EmitterConfig::Color clampColor(const EmitterConfig::Color& c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

}  // namespace

ParticleSystem::ParticleSystem() : random_(nextDefaultSeed++) {}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* system = engine::create<ParticleSystem>();
    if (system)
        system->initWithFile(plistFile);  // a failure leaves a system that draws nothing
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const EmitterConfig& config, Texture* texture) {
    return engine::create<ParticleSystem>(&ParticleSystem::initWithConfig, config, texture);
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    if (!Node::init()) {
        return false;
    }
    const PlistResult list = FileUtils::instance().readPlist(plistFile);
    if (!list.ok()) {
        Log::writef("Cannot load particle effect: %s", list.error.c_str());
        return false;
    }
    if (!list.value.isDictionary()) {
        Log::writef("Cannot load particle effect \"%s\": the root is not a dictionary",
                    plistFile.c_str());
        return false;
    }
    std::vector<std::string> problems;
    const EmitterConfig config = EmitterConfig::fromDictionary(list.value, &problems);
    for (const std::string& problem : problems) {
        Log::writef("Particle effect \"%s\": %s", plistFile.c_str(), problem.c_str());
    }
    config_ = config;  // findTexture() reads the texture name from it
    Texture* texture = findTexture(plistFile);
    // Runs with a null texture too: the particles are then simulated and counted, draw() skips
    // them, and a later setTexture() makes them show.
    initWithConfig(config, texture);
    return texture != nullptr;
}

bool ParticleSystem::initWithConfig(const EmitterConfig& config, Texture* texture) {
    if (!Node::init()) {
        return false;
    }
    config_ = config;
    texture_ = texture;
    particles_.clear();
    // Used once, as a starting place; the node can be moved afterwards without touching the
    // emitter's settings.
    setPosition(config_.sourcePosition);
    // Must follow the assignment to config_, from which canEmit() decides whether the system
    // starts.
    resetSystem();
    return true;
}

Texture* ParticleSystem::findTexture(const std::string& plistFile) const {
    const std::string& name = config_.textureFileName;
    if (name.empty()) {
        Log::writef("Particle effect \"%s\": %s", plistFile.c_str(),
                    config_.hasEmbeddedTexture
                        ? "embedded texture data (textureImageData) is not supported; "
                          "name a texture file with textureFileName"
                        : "names no texture (textureFileName)");
        return nullptr;
    }
    // The folder keeps its slash: "fx/fire.plist" naming "fire.png" tries "fx/fire.png", then
    // "fire.png". Without a slash both candidates are the same, so the loop ends after the first.
    const auto slash = plistFile.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : plistFile.substr(0, slash + 1);
    auto& files = FileUtils::instance();
    for (const std::string& candidate : {folder + name, name}) {
        if (files.exists(candidate)) {
            // The first candidate that exists settles the search; the result of addImage() is
            // returned as it is, and the other path is not tried.
            return Stage::instance()->textureCache().addImage(candidate);
        }
        if (folder.empty()) {
            break;
        }
    }
    Log::writef("Particle effect \"%s\": texture \"%s\" not found", plistFile.c_str(),
                name.c_str());
    return nullptr;
}

// Clearing active_ is what ends emission. particles_ is left alone, so update() goes on ageing
// what is alive.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    // An emitter without capacity or rate never becomes active, which keeps update() from dividing
    // by a zero rate. The generator is not reseeded here, so a restart gives new particles unless
    // setRandomSeed() is called as well.
    active_ = canEmit();
    elapsed_ = 0;
    emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Takes four draws per colour, even where a variance is 0, so setting one to 0 does not shift the
// random values that follow. The clamp applies to the varied colour: 0.9 varied by +0.3 becomes 1.
EmitterConfig::Color ParticleSystem::varyColor(const EmitterConfig::Color& value,
                                               const EmitterConfig::Color& variance) {
    EmitterConfig::Color c;
    c.r = vary(value.r, variance.r);
    c.g = vary(value.g, variance.g);
    c.b = vary(value.b, variance.b);
    c.a = vary(value.a, variance.a);
    return clampColor(c);
}

// Gives the node's origin in the space where the particle is to stay. The cases must match those
// of particlePositions(), which maps the anchor back out of that same space.
Vec2 ParticleSystem::currentAnchor() const {
    switch (config_.positionType) {
        case PositionType::Free:
            return convertToWorldSpace(Vec2());
        case PositionType::Relative:
            return nodeToParentTransform().apply(Vec2());
        case PositionType::Grouped:
            break;
    }
    return Vec2();
}

void ParticleSystem::emitParticle() {
    const EmitterConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, vary(c.lifespan, c.lifespanVariance));
    // Only a divisor for the rates below. A variance larger than the lifespan can bring timeToLive
    // to 0, and the floor avoids dividing by it; such a particle is erased in the same update().
    const float life = std::max(p.timeToLive, 1e-6f);
    p.anchor = currentAnchor();
    // Braces evaluate from left to right, so x takes its random value before y on every compiler;
    // arguments in parentheses would not promise that.
    p.origin = {c.sourcePositionVariance.x * random_.signedUnit(),
                c.sourcePositionVariance.y * random_.signedUnit()};
    p.position = p.origin;

    p.color = varyColor(c.startColor, c.startColorVariance);
    const EmitterConfig::Color end = varyColor(c.finishColor, c.finishColorVariance);
    // Change per second, reaching the end colour as life runs out: red from 1 to 0 over 2 seconds
    // gives -0.5. Size, rotation and radius work the same way.
    p.colorDelta = {(end.r - p.color.r) / life, (end.g - p.color.g) / life,
                    (end.b - p.color.b) / life, (end.a - p.color.a) / life};

    p.size = std::max(0.0f, vary(c.startSize, c.startSizeVariance));
    // With kSameAsStart sizeDelta stays 0 and no random value is drawn for a finish size.
    if (c.finishSize != EmitterConfig::kSameAsStart) {
        const float endSize = std::max(0.0f, vary(c.finishSize, c.finishSizeVariance));
        p.sizeDelta = (endSize - p.size) / life;
    }
    p.rotation = vary(c.rotationStart, c.rotationStartVariance);
    p.rotationDelta = (vary(c.rotationEnd, c.rotationEndVariance) - p.rotation) / life;

    const float angle = vary(c.angle, c.angleVariance) * kRadiansPerDegree;
    if (c.mode == EmitterConfig::Mode::Gravity) {
        const float speed = vary(c.speed, c.speedVariance);
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAcceleration = vary(c.radialAcceleration, c.radialAccelerationVariance);
        p.tangentialAcceleration = vary(c.tangentialAcceleration, c.tangentialAccelerationVariance);
    } else {
        p.radius = vary(c.maxRadius, c.maxRadiusVariance);
        p.radiusDelta = (vary(c.minRadius, c.minRadiusVariance) - p.radius) / life;
        p.angle = angle;
        p.angleDelta = vary(c.rotatePerSecond, c.rotatePerSecondVariance) * kRadiansPerDegree;
        // The minus signs put angle 0 to the left of the origin: radius 10 gives (-10, 0).
        // advance() must use the same formula.
        p.position = p.origin + Vec2(-std::cos(angle), -std::sin(angle)) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (config_.mode == EmitterConfig::Mode::Gravity) {
        // Radial acceleration pushes away from the emitter, tangential
        // acceleration turns counter-clockwise around it.
        const float length = p.position.length();
        // A particle exactly on the emitter has no outward direction; the zero vector leaves it to
        // gravity alone and avoids a division by zero.
        const Vec2 radial = length > 0 ? p.position / length : Vec2();
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration =
            radial * p.radialAcceleration + tangential * p.tangentialAcceleration + config_.gravity;
        // Velocity changes first and the new value moves the particle: from rest, an acceleration
        // of 100 over 0.1 s gives speed 10 and a step of 1. Swapping the two lines would change
        // every path.
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
    } else {
        p.angle += p.angleDelta * dt;
        p.radius += p.radiusDelta * dt;
        p.position = p.origin + Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
    }
    p.color.r += p.colorDelta.r * dt;
    p.color.g += p.colorDelta.g * dt;
    p.color.b += p.colorDelta.b * dt;
    p.color.a += p.colorDelta.a * dt;
    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    p.rotation += p.rotationDelta * dt;
}

void ParticleSystem::update(float dt) {
    if (active_) {
        const float interval = 1.0f / config_.emissionRate;
        const auto capacity = static_cast<size_t>(config_.maxParticles);
        // Time spent at full capacity is not credited, so a long full spell does not build up a
        // burst for when room appears.
        if (particles_.size() < capacity) {
            emitCounter_ += dt;
        }
        // The remainder carries over to the next frame: at 10 per second a frame of 0.25 s emits
        // two particles and keeps 0.05 s.
        while (particles_.size() < capacity && emitCounter_ > interval) {
            emitParticle();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // Checked after emitting, so the frame that passes the duration still emits its share.
        if (config_.duration != EmitterConfig::kForever && elapsed_ > config_.duration) {
            stopSystem();
        }
    }
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            advance(p, dt);
        }
    }
    // Survivors keep their order of birth, so draw() queues older particles before newer ones.
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });
    if (!active_ && particles_.empty()) {
        // A finished system stays in the scene: it keeps no room for particles.
        particles_.shrink_to_fit();
    }

    // Has to stay the last step, since leaving the parent may release the last reference to this
    // object. A system that could never emit also leaves here, on its first update.
    if (autoRemove_ && !active_ && particles_.empty() && parent()) {
        removeFromParent();
    }
}

std::vector<Vec2> ParticleSystem::particlePositions() const {
    std::vector<Vec2> positions;
    positions.reserve(particles_.size());
    Affine anchorToNode;
    switch (config_.positionType) {
        case PositionType::Free:
            anchorToNode = worldToNodeTransform();
            break;
        case PositionType::Relative:
            anchorToNode = parentToNodeTransform();
            break;
        case PositionType::Grouped:
            break;
    }
    for (const Particle& p : particles_) {
        // Only the anchor is mapped; the offset is already in node units. If an unrotated,
        // unscaled Free emitter moves from x 100 to 130, an older particle's anchor maps to -30
        // and so stays put in the world.
        positions.push_back(anchorToNode.apply(p.anchor) + p.position);
    }
    return positions;
}

void ParticleSystem::draw(RenderQueue& queue, const Affine& transform) {
    if (!texture_ || particles_.empty()) {
        return;
    }
    const DeviceTexture* deviceTexture = texture_->deviceTexture();
    const float opacity = displayedOpacity() / 255.0f;
    const std::vector<Vec2> positions = particlePositions();
    // Corners bottom-left, bottom-right, top-left, top-right, and their texture coordinates.
    static constexpr Vec2 kCorners[4] = {
        {-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    static constexpr float kU[4] = {0, 1, 0, 1};
    // Texture rows count from the top, so the bottom corners take v = 1.
    static constexpr float kV[4] = {1, 1, 0, 0};
    for (size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        // Applies from right to left: the unit quad is scaled to the particle's size, turned about
        // its own centre, moved to its position and then placed by the node's transform.
        const Affine place = transform * Affine::translation(positions[i].x, positions[i].y) *
                             Affine::rotation(p.rotation) * Affine::scaling(p.size, p.size);
        const uint8_t r = channel(p.color.r), g = channel(p.color.g), b = channel(p.color.b);
        // The node's opacity scales alpha alone; the colour channels are passed on without being
        // multiplied by it.
        const uint8_t a = channel(p.color.a * opacity);
        Vertex quad[4];
        for (int k = 0; k < 4; ++k) {
            const Vec2 corner = place.apply(kCorners[k]);
            quad[k] = Vertex{corner.x, corner.y, r, g, b, a, kU[k], kV[k]};
        }
        queue.addQuad(deviceTexture, config_.blend, quad);
    }
}

}  // namespace engine
