#pragma once
// Keeps its own object (the scene's music object) across loads; a copy that finds another one
// alive when it is created destroys its own object.
#include "engine/core/Component.h"

namespace game {

class MusicPlayer : public engine::Component {
  public:
    void SetUpSingleton();
    void Awake() override { SetUpSingleton(); }
};

}  // namespace game
