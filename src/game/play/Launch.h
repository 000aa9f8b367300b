#pragma once
// What the two group launchers share: where a launch starts, which template it takes and the
// throw itself (an upward impulse and a spin applied for one physics step).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game::launch {

// A world x drawn in [-maxX, maxX], the launcher's own world y, depth 0.
engine::Vec3 Position(const engine::Component& launcher, float maxX);
// One of `templates`, drawn uniformly; nullptr (logged by Throw) when there is none.
const engine::Template* PickTemplate(const std::vector<std::shared_ptr<const engine::Template>>& templates);
// Makes the object without rotation, pushes it up by `impulse` and applies one torque drawn in
// [-maxTorque, maxTorque]. Returns the object, or an empty Ref when the launch was impossible.
engine::Ref<engine::Entity> Throw(const engine::Component& launcher, const engine::Template* tpl,
                                  const engine::Vec3& position, float impulse, float maxTorque);

}  // namespace game::launch
