#pragma once
// The physics module: a Box2D world with gravity -9.81, stepped in the fixed steps of the
// frame loop; contacts are queued during a step and delivered after it, one after another.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class Physics {
public:
    static constexpr int LayerCount = 32;
    // Whether layers a and b touch (symmetric); all touch by default.
    static void SetLayerCollision(int a, int b, bool collide);
    static bool LayersCollide(int a, int b);
    static Vec2 Gravity();
    static void SetGravity(const Vec2& g);
};

}  // namespace engine
