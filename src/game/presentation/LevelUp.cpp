/*
 * Registers the bar link and an action that does nothing.
 */
#include "game/presentation/LevelUp.h"

#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LevelUp) {
    t.Field("bar", &LevelUp::bar);
    t.Action("Click", &LevelUp::Click);
}

}  // namespace game
