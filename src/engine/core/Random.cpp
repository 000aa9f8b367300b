/*
 * Draws everything from one process-wide generator, so results depend on the order of all calls,
 * and reseeding replays the sequence.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937_64& Generator() {
    // The fixed seed makes runs that don't call Seed repeat.
    static std::mt19937_64 gen(0x5eed);
    return gen;
}
// 24 random bits scaled to [0, 1], both ends reachable.
float Unit() { return static_cast<float>(Generator()() >> 40) / static_cast<float>((1u << 24) - 1); }
}  // namespace

void Random::Seed(uint64_t seed) { Generator().seed(seed); }

float Random::Value() { return Unit(); }

float Random::Range(float a, float b) { return a + (b - a) * Unit(); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because the full int range spans 4294967295, too much for an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Generator()() % span));
}

Vec3 Random::InsideUnitSphere() {
    // Points outside are redrawn, which keeps the density even but makes the number of draws per
    // call vary.
    for (;;) {
        Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
