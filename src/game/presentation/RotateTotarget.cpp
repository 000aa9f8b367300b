/*
 * Makes an object chase the mouse pointer. Each frame the pointer is turned into a world point,
 * and the vector to it gives both the turn and the move. Both steps scale with frame time, so at
 * time scale 0 neither advances.
 */
#include "game/presentation/RotateTotarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(RotateTotarget) {
    t.Field("rotationSpeed", &RotateTotarget::rotationSpeed);
    t.Field("moveSpeed", &RotateTotarget::moveSpeed);
}

void RotateTotarget::Update() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return (void)error_.Report(*this, "RotateTotarget", "no main camera");
    const engine::Vec2 m = engine::Input::MousePosition();
    const engine::Vec3 p = camera->ScreenToWorldPoint({m.x, m.y, 0});
    engine::Transform& t = GetTransform();
    const float dt = engine::Time::DeltaTime();

    // Turning leaves the position as it is, so one vector to the pointer serves both steps.
    const engine::Vec3 position = t.Position();
    direction = {p.x - position.x, p.y - position.y};
    // 57.29578 is 180 / pi, turning radians into degrees: a pointer straight above gives 90.
    const float angle = std::atan2(direction.y, direction.x) * 57.29578f;
    // Speed 5 at 0.02 s gives 0.1, a tenth of the remaining turn; the clamp stops a long frame
    // from turning past the pointer.
    const float factor = std::clamp(rotationSpeed * dt, 0.0f, 1.0f);
    t.SetRotation(glm::slerp(t.Rotation(), engine::RotationZ(angle), factor));

    const float distance = glm::length(direction);
    const float reach = moveSpeed * dt;
    engine::Vec2 next(p.x, p.y);
    // A pointer nearer than one step is landed on exactly, not overshot.
    if (distance > reach && distance > 0)
        next = engine::Vec2(position.x, position.y) + direction / distance * reach;
    t.SetPosition({next.x, next.y, 0});
}

}  // namespace game
