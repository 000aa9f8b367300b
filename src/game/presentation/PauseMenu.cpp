#include "game/presentation/PauseMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(PauseMenu) {
    t.Field("PauseMenuPanel", &PauseMenu::PauseMenuPanel);
    t.Field("animateUi", &PauseMenu::animateUi);
    t.Action("Pause", &PauseMenu::Pause);
    t.Action("Resume", &PauseMenu::Resume);
    t.Action("Continue", &PauseMenu::Continue);
}

void PauseMenu::Pause() {
    if (PauseMenuPanel) PauseMenuPanel->SetActive(true);
    engine::Time::SetTimeScale(0);
}

void PauseMenu::Resume() {
    if (PauseMenuPanel) PauseMenuPanel->SetActive(false);
    engine::Time::SetTimeScale(1);
}

void PauseMenu::Continue() {
    StartRoutine(ContinueRoutine(), "ContinueRoutine");
}

engine::Routine PauseMenu::ContinueRoutine() {
    // The window leaves through its animation alone (moves and after-action, as the scene sets
    // them); it plays on real time while play is still frozen.
    if (animateUi)
        co_await animateUi->RunAnimationRoutine();
    else
        engine::Log::Error("PauseMenu on '" + GetEntity().Path() +
                           "' has no animateUi to close the window with");
    engine::Time::SetTimeScale(1);
}

}  // namespace game
