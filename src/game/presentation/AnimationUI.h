#pragma once
// A button action that plays a panel's closing animation (an AnimateUi) as a run of its own.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/presentation/AnimateUi.h"

namespace game {

class AnimationUI : public engine::Component {
  public:
    engine::Ref<AnimateUi> animateUi;

    void CloseAnimation();

  private:
    engine::Routine ContinueRoutine();
};

}  // namespace game
