/*
 * Freezes play by setting the engine-wide time scale to 0 in Start; fenetre sets it back to 1 even
 * when no panel is linked.
 */
#include "game/presentation/UIPanelController.h"

#include "engine/core/Time.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(UIPanelController) {
    t.Field("panelLevel", &UIPanelController::panelLevel);
    t.Action("fenetre", &UIPanelController::fenetre);
}

void UIPanelController::Start() {
    engine::Time::SetTimeScale(0);
}

void UIPanelController::fenetre() {
    if (panelLevel) panelLevel->SetActive(false);
    engine::Time::SetTimeScale(1);
}

}  // namespace game
