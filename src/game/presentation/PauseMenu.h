#pragma once
// The pause window: Pause shows it and freezes play; Resume hides it and lets play run at once;
// Continue plays the window's closing animation while play stays frozen and lets play run one
// frame after the animation's after-action. The continue run belongs to this component, so it
// must sit on an object that is not hidden with the window.
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/presentation/AnimateUi.h"

namespace game {

class PauseMenu : public engine::Component {
  public:
    engine::Ref<engine::Entity> PauseMenuPanel;
    engine::Ref<AnimateUi> animateUi;

    void Pause();
    void Resume();
    void Continue();

  private:
    engine::Routine ContinueRoutine();
};

}  // namespace game
