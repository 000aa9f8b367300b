/*
 * Splits a scene change in two: FadeToLevel stores the target index and fires the fade trigger,
 * and OnFadeComplete loads whatever index is stored by then. Without an animator the target is
 * still kept, but the request is only logged.
 */
#include "game/levels/LevelChanger.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LevelChanger) {
    t.Field("animator", &LevelChanger::animator);
    t.Action("FadeToLevel", &LevelChanger::FadeToLevel);
    t.Action("FadeToNextLevel", &LevelChanger::FadeToNextLevel);
    t.Action("OnFadeComplete", &LevelChanger::OnFadeComplete);
}

void LevelChanger::FadeToLevel(int32_t levelIndex) {
    // A second request before the fade ends replaces the target.
    levelToload = levelIndex;
    if (animator)
        animator->SetTrigger("FadeOut");
    else
        engine::Log::Error("LevelChanger on \"" + GetEntity().Path() + "\" has no fade animator");
}

// From scene index 3 this fades to 4.
void LevelChanger::FadeToNextLevel() {
    FadeToLevel(GetWorld().ActiveSceneIndex() + 1);
}

void LevelChanger::OnFadeComplete() {
    GetWorld().LoadScene(levelToload);
}

}  // namespace game
