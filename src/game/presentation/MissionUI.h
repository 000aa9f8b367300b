#pragma once
// The mission scene's story panel: closed, with play running, as soon as the scene starts, and
// again by its button.
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace game {

class MissionUI : public engine::Component {
  public:
    engine::Ref<engine::Entity> PanelHistoire;

    void Start() override;
    void PanelStory();
};

}  // namespace game
