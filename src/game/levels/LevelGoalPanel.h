#pragma once
// A level's goal panel: play stands frozen from the scene's start until the player closes it.
#include "engine/core/Component.h"
#include "engine/scene/Registry.h"

namespace game {

class LevelGoalPanel : public engine::Component {
  public:
    engine::Ref<engine::Entity> levelGoalPanel;

    void Start() override;

    // Freezes time (shows nothing itself).
    void LevelObjectivePanel();
    // Hides the panel and lets time run.
    void LevelDeactivated();
};

}  // namespace game
