#pragma once
// Opens and closes a settings panel; play is not paused by it.
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/scene/Registry.h"

namespace game {

class AnimPauseMenu : public engine::Component {
  public:
    void Open();
    void close();

  private:
    ENGINE_REFLECT_FRIEND(AnimPauseMenu);

    engine::Ref<engine::Entity> PanelSetting;
};

}  // namespace game
