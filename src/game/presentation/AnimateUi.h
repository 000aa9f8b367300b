#pragma once
// The slide animation of interface elements, on real time so that it plays while the game is
// paused. A run builds a sequence of its own (every element jumps to its start position at once),
// waits until the sequence has ended (completed or killed), applies the after-action in that
// frame, and finishes one frame later.
//
//   // owned by the caller: it goes on when the animation's own object is hidden
//   co_await StartRoutine(animateUi->RunAnimationRoutine());
//   engine::Time::SetTimeScale(1);
//
// Disabling any AnimateUi kills every running tween of the game without completing it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "game/presentation/AnimationData.h"

namespace game {

class AnimateUi : public engine::Component {
  public:
    AnimationPlayType animationPlayType = AnimationPlayType::AutomaticallyOnObjectEnable;
    ActionAfterAnimationFinished actionAfterAnimationFinished = ActionAfterAnimationFinished::EnableObject;
    engine::Ref<engine::Entity> affectedObject;
    std::vector<AnimationHolder> animationHolders;

    // A new run; nothing happens until it is started or awaited. The run belongs to whoever
    // runs it. It never touches the time scale.
    engine::Routine RunAnimationRoutine();
    // Starts a run owned by this component and returns at once.
    void RunAnimation();

    void OnEnable() override;
    void OnDisable() override;

  private:
    // Builds a run's sequence (placing every element at its start position) on real time.
    std::shared_ptr<engine::Sequence> BuildSequence() const;
    static engine::Routine Run(engine::Ref<AnimateUi> self);
    static void ApplyAction(ActionAfterAnimationFinished action, const engine::Ref<engine::Entity>& target,
                            const engine::Ref<AnimateUi>& owner);
};

}  // namespace game
