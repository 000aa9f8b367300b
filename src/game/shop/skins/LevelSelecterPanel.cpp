/*
 * Holds a skin between the tap in the inventory and the choice of a scene. InventoryManager calls
 * Activate, a LevelSelectButton calls Select, and the result goes into the static maps of
 * SkinsManager.
 */
#include "game/shop/skins/LevelSelecterPanel.h"

#include "engine/scene/Registry.h"
#include "game/shop/skins/SkinsManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LevelSelecterPanel) {
    t.Action("Select", &LevelSelecterPanel::Select);
    t.Action("Close", &LevelSelecterPanel::Close);
}

void LevelSelecterPanel::Activate(const std::shared_ptr<BackgroundSlot>& _slot) {
    slot = _slot;
    GetEntity().SetActive(true);
}

void LevelSelecterPanel::Activate(const std::shared_ptr<LogoSlot>& _slot) {
    slot = _slot;
    GetEntity().SetActive(true);
}

// The record's class picks the map. A second choice for the same scene replaces the first, and
// with no waiting skin the panel just closes.
void LevelSelecterPanel::Select(const std::string& sceneName) {
    if (auto background = std::dynamic_pointer_cast<BackgroundSlot>(slot))
        SkinsManager::selectedBackgrounds[sceneName] = background;
    if (auto logo = std::dynamic_pointer_cast<LogoSlot>(slot)) SkinsManager::selectedLogos[sceneName] = logo;
    Close();
}

void LevelSelecterPanel::Close() {
    GetEntity().SetActive(false);
}

}  // namespace game
