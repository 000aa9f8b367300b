/*
 * Closes the story panel and sets time running, at start and on the button's action.
 */
#include "game/presentation/MissionUI.h"

#include "engine/core/Time.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MissionUI) {
    t.Field("PanelHistoire", &MissionUI::PanelHistoire);
    t.Action("PanelStory", &MissionUI::PanelStory);
}

void MissionUI::Start() {
    PanelStory();
}

void MissionUI::PanelStory() {
    // An unlinked panel is skipped, but the time scale is still set.
    if (PanelHistoire) PanelHistoire->SetActive(false);
    engine::Time::SetTimeScale(1);
}

}  // namespace game
