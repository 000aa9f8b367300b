/*
 * Waits, then hides the video picture and shows the story panel.
 */
#include "game/presentation/SetInactive.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(SetInactive) {
    t.Field("setRawimage", &SetInactive::setRawimage);
    t.Field("panelHistoireLevel", &SetInactive::panelHistoireLevel);
    t.Field("sec", &SetInactive::sec);
    t.Action("RunStory", &SetInactive::RunStory);
}

void SetInactive::RunStory() {
    // The delay is passed by value, so changing sec later does not affect a wait already running.
    StartRoutine(LateCall(sec), "LateCall");
}

engine::Routine SetInactive::LateCall(float seconds) {
    co_await engine::WaitSeconds{seconds};
    const std::string where = "SetInactive on '" + GetEntity().Path() + "'";
    // The two links are checked separately, after the wait, so a missing picture is logged and the
    // panel still opens.
    if (setRawimage)
        setRawimage->SetActive(false);
    else
        engine::Log::Error(where + " has no video picture linked");
    if (panelHistoireLevel)
        panelHistoireLevel->SetActive(true);
    else
        engine::Log::Error(where + " has no story panel linked");
}

}  // namespace game
