#pragma once
// A button of the skin inventory's level panel: assigns the waiting skin to its scene name.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class LevelSelecterPanel;

class LevelSelectButton : public engine::Component {
  public:
    std::string sceneName;
    engine::Ref<LevelSelecterPanel> panel;

    void OnClick();
};

}  // namespace game
