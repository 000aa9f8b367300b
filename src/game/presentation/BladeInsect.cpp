/*
 * Registers BladeInsect with the scene registry, without fields or actions.
 */
#include "game/presentation/BladeInsect.h"

#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(BladeInsect) {}

}  // namespace game
