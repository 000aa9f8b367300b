#pragma once
// What every kind of fruit and play controller shares when a fruit is cut: the push and spin
// given to each fresh half, and the floating text.
#include <memory>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace game::cut {

// Pushes `half` by `impulse` and spins it by an angular impulse drawn in [-2, 2]. A half without
// a 2D body stays where it was made (logged).
void ThrowHalf(engine::Entity* half, const engine::Vec2& impulse);

// Makes a floating text from `floatingPoints` at `pos` showing `message` on its first world text
// (the copy's own text stays when it has none). `owner` names the play controller in the log
// when the template is missing.
void ShowFloatingText(engine::World& world, const std::shared_ptr<const engine::Template>& floatingPoints,
                      const engine::Vec3& pos, const std::string& message, const std::string& owner);

}  // namespace game::cut
