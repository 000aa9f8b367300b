#pragma once
// The skin inventory's level panel: holds a background or logo skin until one of its buttons
// names the scene it is for.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/shop/skins/Slot.h"

namespace game {

class LevelSelecterPanel : public engine::Component {
  public:
    SlotPtr slot;  // the skin waiting for a scene; it stays after the panel closes

    void Activate(const std::shared_ptr<BackgroundSlot>& _slot);
    void Activate(const std::shared_ptr<LogoSlot>& _slot);
    void Select(const std::string& sceneName);
    void Close();
};

}  // namespace game
