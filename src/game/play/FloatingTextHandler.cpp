/*
 * Schedules the text's removal, lifts it in local space and sets the flag that overlap checks read
 * through Risen().
 */
#include "game/play/FloatingTextHandler.h"

#include "engine/core/World.h"

namespace game {

ENGINE_REGISTER_COMPONENT(FloatingTextHandler) {}

void FloatingTextHandler::Start() {
    GetWorld().Destroy(&GetEntity(), 1.0f);
    auto& transform = GetTransform();
    transform.SetLocalPosition(transform.LocalPosition() + engine::Vec3(0, Rise, 0));
    risen_ = true;
}

}  // namespace game
