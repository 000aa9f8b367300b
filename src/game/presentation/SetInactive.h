#pragma once
// Swaps the video picture for the level's story panel a set number of scaled seconds after its
// RunStory action (bound in the scene); each call starts one more wait.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class SetInactive : public engine::Component {
  public:
    engine::Ref<engine::Entity> setRawimage;
    engine::Ref<engine::Entity> panelHistoireLevel;
    float sec = 30;

    void RunStory();
    engine::Routine LateCall(float seconds);
};

}  // namespace game
