#pragma once
// What the fruit of the timer and mission modes share when they are cut: the push and spin given
// to each fresh half.
#include "engine/core/Entity.h"
#include "engine/core/Math.h"

namespace game::cut {

// Pushes `half` by `impulse` and spins it by an angular impulse drawn in [-2, 2]. A half without
// a 2D body stays where it was made (logged).
void ThrowHalf(engine::Entity* half, const engine::Vec2& impulse);

}  // namespace game::cut
