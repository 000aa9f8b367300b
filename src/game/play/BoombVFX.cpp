/*
 * Ties a bomb's collision to two effects, a spawned blast and a camera jolt, each of which works
 * without the other. Start must run first, since it fills the shared shake target that the
 * collision handler reads.
 */
#include "game/play/BoombVFX.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/play/CameraShake.h"

namespace game {

ENGINE_REGISTER_COMPONENT(BoombVFX) {
    t.Field("blast", &BoombVFX::blast);
}

void BoombVFX::Start() {
    auto* camera = engine::Camera::Main();
    CameraShake::instance = camera ? camera->GetComponent<CameraShake>() : nullptr;
}

void BoombVFX::OnCollisionEnter(engine::Collider& other) {
    auto& bomb = other.Owner();
    if (!bomb.CompareTag("Bomb")) return;
    auto& world = GetWorld();
    engine::Entity* fx = nullptr;
    if (blast)
        fx = &world.Instantiate(*blast, bomb.GetTransform().Position());
    else
        engine::Log::Error("BoombVFX on \"" + GetEntity().Path() + "\" has no blast");
    // A missing blast was only logged above, so the jolt still happens.
    if (auto* shake = CameraShake::instance.Get())
        shake->Shake(0.9f, 0.1f);
    else
        engine::Log::Error("BoombVFX: the main camera has no CameraShake");
    if (fx) world.Destroy(fx, 5.0f);
}

}  // namespace game
