#pragma once

#include <cstdint>

namespace engine {

// A small seeded pseudo-random generator (64-bit mixing of a counter), so
// that a particle effect looks the same on every run with the same seed.
class ParticleRandom final {
public:
    explicit ParticleRandom(uint64_t seed = 0) : state_(seed) {}

    void seed(uint64_t seed) { state_ = seed; }
    uint64_t next();
    // Uniform in [0, 1).
    float unit();
    // Uniform in [-1, 1).
    float signedUnit() { return unit() * 2 - 1; }

private:
    uint64_t state_;
};

}  // namespace engine
