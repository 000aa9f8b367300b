/*
 * Switches the engine's time scale between 0 and 1 around the goal panel. Start freezes time
 * whether or not a panel is set, and LevelDeactivated is the call here that lets it run again.
 */
#include "game/levels/LevelGoalPanel.h"

#include "engine/core/Time.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LevelGoalPanel) {
    t.Field("levelGoalPanel", &LevelGoalPanel::levelGoalPanel);
    t.Action("LevelObjectivePanel", &LevelGoalPanel::LevelObjectivePanel);
    t.Action("LevelDeactivated", &LevelGoalPanel::LevelDeactivated);
}

void LevelGoalPanel::Start() {
    engine::Time::SetTimeScale(0);
}

void LevelGoalPanel::LevelObjectivePanel() {
    engine::Time::SetTimeScale(0);
}

void LevelGoalPanel::LevelDeactivated() {
    if (levelGoalPanel) levelGoalPanel->SetActive(false);
    engine::Time::SetTimeScale(1);
}

}  // namespace game
