#include "engine/fx/ParticleRandom.h"

namespace engine {

uint64_t ParticleRandom::next() {
    // Weyl sequence step, then a bijective avalanche mix of the state.
    state_ += 0x9e3779b97f4a7c15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

float ParticleRandom::unit() {
    // The top 24 bits fill a float mantissa exactly.
    return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f);
}

}  // namespace engine
