/*
 * Passes the scene name set on the button to the level panel, which stores the waiting skin under
 * it and closes.
 */
#include "game/shop/skins/LevelSelectButton.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/shop/skins/LevelSelecterPanel.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LevelSelectButton) {
    t.Field("sceneName", &LevelSelectButton::sceneName).Field("panel", &LevelSelectButton::panel);
    t.Action("OnClick", &LevelSelectButton::OnClick);
}

void LevelSelectButton::OnClick() {
    if (!panel) {
        engine::Log::Error(GetEntity().Path() + ": LevelSelectButton has no panel");
        return;
    }
    // The name becomes the map key that BackNLogoManager looks up, so it must equal the scene's
    // name exactly.
    panel->Select(sceneName);
}

}  // namespace game
