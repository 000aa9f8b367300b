#pragma once
// Records the highest scene reached by build index under "levelsUnlocked".
#include "engine/core/Component.h"
#include "engine/scene/Registry.h"

namespace game {

class LevelScript : public engine::Component {
  public:
    // Stores one above the active scene's build index, if that is higher than what is stored.
    void Pass();
};

}  // namespace game
