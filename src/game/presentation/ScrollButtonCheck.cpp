/*
 * Registers the component with no fields, so scenes cannot set isDown.
 */
#include "game/presentation/ScrollButtonCheck.h"

#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ScrollButtonCheck) {}

}  // namespace game
