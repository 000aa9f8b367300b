/*
 * Start launches a routine that sleeps for waitTime and then loads the scene, so no per-frame
 * update is needed here.
 */
#include "game/presentation/Wait.h"

#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "game/presentation/MainMenu.h"

namespace game {

ENGINE_REGISTER_COMPONENT(Wait) {
    t.Field("waitTime", &Wait::waitTime);
}

void Wait::Start() {
    StartRoutine(waitAsecond(), "waitAsecond");
}

engine::Routine Wait::waitAsecond() {
    co_await engine::WaitSeconds{waitTime};
    GetWorld().LoadScene(MainMenu::kPlayScene);
}

}  // namespace game
