/*
 * Switches the classic scene between frozen and running through the global time scale, and shows
 * or hides its panels from bound actions. Start freezes time; PanelClassiqueDeactivated or
 * releaseAnimation sets it running again. The component keeps no state of its own about this, so
 * the last call wins.
 */
#include "game/presentation/ClassicUIPanelController.h"

#include "engine/core/Time.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ClassicUIPanelController) {
    t.Field("welcomePanelClassique", &ClassicUIPanelController::welcomePanelClassique);
    t.Field("panelbackground1", &ClassicUIPanelController::panelbackground1);
    t.Field("panelbackground2", &ClassicUIPanelController::panelbackground2);
    t.Field("panelbackground3", &ClassicUIPanelController::panelbackground3);
    t.Action("PanelClassiqueAccueil", &ClassicUIPanelController::PanelClassiqueAccueil);
    t.Action("PanelClassiqueDeactivated", &ClassicUIPanelController::PanelClassiqueDeactivated);
    t.Action("releaseAnimation", &ClassicUIPanelController::releaseAnimation);
    t.Action("panelBackGround1", &ClassicUIPanelController::panelBackGround1);
    t.Action("panelBackGround2", &ClassicUIPanelController::panelBackGround2);
    t.Action("panelBackGround3", &ClassicUIPanelController::panelBackGround3);
    t.Action("panelBackGround4", &ClassicUIPanelController::panelBackGround4);
}

namespace {
// An unassigned panel is skipped silently, so the rest of the calling action still runs.
void Show(const engine::Ref<engine::Entity>& panel, bool shown) {
    if (panel) panel->SetActive(shown);
}
}  // namespace

void ClassicUIPanelController::Start() {
    engine::Time::SetTimeScale(0);
}

void ClassicUIPanelController::PanelClassiqueAccueil() {
    engine::Time::SetTimeScale(0);
}

// Time is released even when no welcome panel is linked, so a missing link cannot leave the scene
// frozen here.
void ClassicUIPanelController::PanelClassiqueDeactivated() {
    Show(welcomePanelClassique, false);
    engine::Time::SetTimeScale(1);
}

// Only restarts time; unlike PanelClassiqueDeactivated it leaves the welcome panel as it is.
void ClassicUIPanelController::releaseAnimation() {
    engine::Time::SetTimeScale(1);
}

void ClassicUIPanelController::panelBackGround1() {
    Show(panelbackground1, true);
}
void ClassicUIPanelController::panelBackGround2() {
    Show(panelbackground2, true);
}
void ClassicUIPanelController::panelBackGround3() {
    Show(panelbackground3, true);
}

void ClassicUIPanelController::panelBackGround4() {
    Show(panelbackground1, false);
    Show(panelbackground2, false);
}

}  // namespace game
