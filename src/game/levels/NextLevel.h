#pragma once
// The next-level button: counts its presses under "ReachedLevel" and goes to the campaign map.
#include "engine/core/Component.h"
#include "engine/scene/Registry.h"

namespace game {

class NextLevel : public engine::Component {
  public:
    void nextLevel();
};

}  // namespace game
