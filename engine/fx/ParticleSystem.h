#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/fx/EmitterConfig.h"
#include "engine/fx/ParticleRandom.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture.h"

namespace engine {

// Emits, moves and draws particles as described by an emitter (gravity or
// radius mode), one textured quad per particle with its own colour, size and
// rotation, all in one batch. Runs on the scheduler's frames, so under the
// virtual clock and a fixed seed it does exactly the same on every run.
//
// A system whose emission has ended and whose last particle has died stays
// in the scene graph, drawing nothing, unless auto-removal is switched on.
class ParticleSystem : public Node {
public:
    using PositionType = EmitterConfig::PositionType;

    // From a particle property list (its texture file is looked up next to the
    // list first, then along the search path). Never null: a list or picture
    // that cannot be loaded gives one log line naming it and a system that
    // draws nothing. A value past its limit (EmitterConfig) gives a log line
    // naming the list and the key, and the system runs within the limit.
    static ParticleSystem* create(const std::string& plistFile);
    // From an emitter and its particle picture (null: draws nothing).
    static ParticleSystem* createWithConfig(const EmitterConfig& config, Texture* texture);

    // False when the list or its picture cannot be loaded (logged).
    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const EmitterConfig& config, Texture* texture);

    const EmitterConfig& config() const { return config_; }
    void setTexture(Texture* texture) { texture_ = texture; }
    Texture* texture() const { return texture_.get(); }
    void setBlendMode(BlendMode blend) { config_.blend = blend; }
    BlendMode blendMode() const { return config_.blend; }
    void setPositionType(PositionType type) { config_.positionType = type; }
    PositionType positionType() const { return config_.positionType; }

    // Restarts the generator: equal seeds give equal particles.
    void setRandomSeed(uint64_t seed) { random_.seed(seed); }
    // When on, the node leaves its parent once emission has ended and the
    // last particle has died. Off by default.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemove_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    // True while the system emits: until its duration has passed or stopSystem().
    bool isActive() const { return active_; }
    // Stops emitting; live particles live out their lives.
    void stopSystem();
    // Drops live particles and starts emitting afresh, duration counted from now.
    void resetSystem();
    size_t particleCount() const { return particles_.size(); }
    // Where each live particle is drawn, in this node's space.
    std::vector<Vec2> particlePositions() const;

    void onEnter() override;
    void update(float dt) override;
    void draw(RenderQueue& queue, const Affine& transform) override;

protected:
    ParticleSystem();
    friend class Creation;

private:
    struct Particle {
        Vec2 position;  // from the emitter, in node units
        Vec2 anchor;    // where the node's origin was at emission (world or parent)
        EmitterConfig::Color color, colorDelta;
        float size = 0, sizeDelta = 0;
        float rotation = 0, rotationDelta = 0;
        float timeToLive = 0;
        // Gravity mode.
        Vec2 velocity;
        float radialAcceleration = 0, tangentialAcceleration = 0;
        // Radius mode.
        Vec2 origin;                      // the centre it circles (source position variance)
        float angle = 0, angleDelta = 0;  // radians, radians per second
        float radius = 0, radiusDelta = 0;
    };

    Texture* findTexture(const std::string& plistFile) const;
    bool canEmit() const { return config_.maxParticles > 0 && config_.emissionRate > 0; }
    float vary(float value, float variance) { return value + variance * random_.signedUnit(); }
    EmitterConfig::Color varyColor(const EmitterConfig::Color& value,
                                   const EmitterConfig::Color& variance);
    Vec2 currentAnchor() const;
    void emitParticle();
    void advance(Particle& p, float dt) const;

    EmitterConfig config_;
    RefPtr<Texture> texture_;
    ParticleRandom random_;
    std::vector<Particle> particles_;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    bool active_ = false;
    bool autoRemove_ = false;
};

}  // namespace engine
