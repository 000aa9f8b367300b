#include "game/presentation/AnimationUI.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AnimationUI) {
    t.Field("animateUi", &AnimationUI::animateUi);
    t.Action("CloseAnimation", &AnimationUI::CloseAnimation);
}

void AnimationUI::CloseAnimation() {
    StartRoutine(ContinueRoutine(), "ContinueRoutine");
}

engine::Routine AnimationUI::ContinueRoutine() {
    if (!animateUi) {
        engine::Log::Error("AnimationUI on '" + GetEntity().Path() + "' has no animateUi to play");
        co_return;
    }
    // The run belongs to this component: it goes on when the animation's object is hidden.
    co_await animateUi->RunAnimationRoutine();
}

}  // namespace game
