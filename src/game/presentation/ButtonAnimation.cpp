/*
 * Lets scenes bind ButtonTouch, which looks up the clip player at each call; both failures share
 * one error_, so only the first is logged.
 */
#include "game/presentation/ButtonAnimation.h"

#include <string>

#include "engine/scene/Registry.h"
#include "engine/ui/Animator.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ButtonAnimation) {
    t.Action("ButtonTouch", &ButtonAnimation::ButtonTouch);
}

void ButtonAnimation::ButtonTouch() {
    auto* player = GetComponent<engine::Animation>();
    if (!player) return (void)error_.Report(*this, "ButtonAnimation", "no clip player");
    if (!player->Play(kClip)) error_.Report(*this, "ButtonAnimation", std::string("no clip \"") + kClip + "\"");
}

}  // namespace game
