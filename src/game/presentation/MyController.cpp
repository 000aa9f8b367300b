/*
 * Registers the component with no fields and no actions.
 */
#include "game/presentation/MyController.h"

#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MyController) {}

}  // namespace game
