/*
 * Registers the component with no fields and no actions.
 */
#include "game/presentation/Showlife.h"

#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(Showlife) {}

}  // namespace game
