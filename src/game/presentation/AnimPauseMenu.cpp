/*
 * Shows or hides the bound panel through its active flag; with no panel bound, both actions do
 * nothing.
 */
#include "game/presentation/AnimPauseMenu.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AnimPauseMenu) {
    t.Field("PanelSetting", &AnimPauseMenu::PanelSetting);
    t.Action("Open", &AnimPauseMenu::Open);
    t.Action("close", &AnimPauseMenu::close);
}

void AnimPauseMenu::Open() {
    if (PanelSetting) PanelSetting->SetActive(true);
}

void AnimPauseMenu::close() {
    if (PanelSetting) PanelSetting->SetActive(false);
}

}  // namespace game
