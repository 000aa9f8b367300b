#include "game/presentation/AnimateUi.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AnimateUi) {
    t.Field("animationPlayType", &AnimateUi::animationPlayType);
    t.Field("actionAfterAnimationFinished", &AnimateUi::actionAfterAnimationFinished);
    t.Field("affectedObject", &AnimateUi::affectedObject);
    t.Field("animationHolders", &AnimateUi::animationHolders);
    t.Action("RunAnimation", &AnimateUi::RunAnimation);
}

std::shared_ptr<engine::Sequence> AnimateUi::BuildSequence() const {
    auto main = engine::Tweens::NewSequence();
    main->SetUnscaled(true);  // nested sequences follow it
    for (const AnimationHolder& holder : animationHolders) {
        auto step = engine::Tweens::NewSequence();
        for (const AnimationData& data : holder.animationData) {
            engine::Ref<engine::UiRect> element = data.element;
            if (element) element->SetAnchoredPosition3D(data.startPosition);
            // The move always starts from the data's start, never from where the element is.
            auto move = engine::Tweens::FromTo<engine::Vec3>(
                [element](engine::Vec3 p) {
                    if (element) element->SetAnchoredPosition3D(p);
                },
                data.startPosition, data.endPosition, holder.duration);
            step->Join(move);
        }
        if (holder.playSimultaneously)
            main->Join(step);
        else
            main->Append(step);
    }
    return main;
}

engine::Routine AnimateUi::RunAnimationRoutine() {
    return Run(engine::Ref<AnimateUi>(this));
}

engine::Routine AnimateUi::Run(engine::Ref<AnimateUi> self) {
    if (!self) co_return;  // the animation went before the run was started
    // Everything the run needs is taken now: the run must not reach back into the component
    // after a wait (a caller's run outlives a hidden or destroyed animation object).
    const ActionAfterAnimationFinished action = self->actionAfterAnimationFinished;
    const engine::Ref<engine::Entity> target = self->affectedObject;
    std::shared_ptr<engine::Sequence> sequence = self->BuildSequence();

    co_await sequence->WaitForCompletion();  // also ends when the sequence is killed
    ApplyAction(action, target, self);
    co_await engine::NextFrame{};
}

void AnimateUi::ApplyAction(ActionAfterAnimationFinished action, const engine::Ref<engine::Entity>& target,
                            const engine::Ref<AnimateUi>& owner) {
    if (action != ActionAfterAnimationFinished::EnableObject &&
        action != ActionAfterAnimationFinished::DisableObject)
        return;
    if (!target) {
        std::string where = owner ? " on '" + owner->GetEntity().Path() + "'" : std::string();
        engine::Log::Error("AnimateUi" + where + " has no affectedObject to " +
                           (action == ActionAfterAnimationFinished::EnableObject ? "enable" : "disable"));
        return;
    }
    target->SetActive(action == ActionAfterAnimationFinished::EnableObject);
}

void AnimateUi::RunAnimation() {
    StartRoutine(RunAnimationRoutine(), "RunAnimationRoutine");
}

void AnimateUi::OnEnable() {
    if (animationPlayType == AnimationPlayType::AutomaticallyOnObjectEnable) RunAnimation();
}

void AnimateUi::OnDisable() {
    // Every tween of the game, not only this animation's: values stay where they are and no
    // completion action runs; waits on them end.
    if (auto* tweens = engine::TweenManager::TryInstance()) tweens->KillAll();
}

}  // namespace game
