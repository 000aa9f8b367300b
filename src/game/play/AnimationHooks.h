#pragma once
// How the play controller runs an interface slide animation it is linked to. The interface code
// fills this in; until it does, a continue has no animation to wait for.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

struct AnimationHooks {
    // The animation routine of `animation` (an AnimateUi), not yet started.
    static inline std::function<engine::Routine(engine::Component& animation)> runAnimationRoutine;
};

}  // namespace game
