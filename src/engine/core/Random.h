#pragma once
// The seedable random generator. Float draws include both ends; integer draws name both ends
// (minimum included, maximum excluded), as the game's launch code expects.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform in [a, b] (or [b, a] when a > b).
    static float Range(float a, float b);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [0, 1].
    static float Value();
    // A uniform point inside the unit sphere.
    static Vec3 InsideUnitSphere();
    // A uniform point inside the unit circle.
    static Vec2 InsideUnitCircle();
};

}  // namespace engine
