/*
 * Converts the pointer to a world point through the main camera and moves the body there on each
 * update; without a camera or a body the step is skipped.
 */
#include "game/play/Blade.h"

#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"

namespace game {

ENGINE_REGISTER_COMPONENT(Blade) {
    t.Action("SetBladeToMouse", &Blade::SetBladeToMouse);
}

void Blade::Awake() {
    rb = GetComponent<engine::RigidBody>();
}

void Blade::Update() {
    SetBladeToMouse();
}

void Blade::SetBladeToMouse() {
    auto* camera = engine::Camera::Main();
    if (!camera || !rb) return;
    const engine::Vec2 pointer = engine::Input::MousePosition();
    // Only x and y of the converted point reach the body.
    const engine::Vec3 p = camera->ScreenToWorldPoint(engine::Vec3(pointer.x, pointer.y, 10.0f));
    rb->MovePosition({p.x, p.y});
}

}  // namespace game
