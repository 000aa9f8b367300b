/*
 * Registers CameraScale with the scene registry, without fields or actions.
 */
#include "game/presentation/CameraScale.h"

#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(CameraScale) {}

}  // namespace game
