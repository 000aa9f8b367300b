/*
 * Reacts to the swipe line in two ways: trigger contact sets the bomb off, while solid contact is
 * just logged. Going off spawns the effect, raises the counter, reports the hit to the GameManager
 * and destroys the bomb.
 */
#include "game/play/Bomb.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/play/GameManager.h"
#include "game/play/LineCreator.h"

namespace game {

ENGINE_REGISTER_COMPONENT(Bomb) {
    t.Needs("RigidBody", "a launcher throws it by its 2D body");
    t.Field("bombVFX", &Bomb::bombVFX);
}

void Bomb::OnTriggerEnter(engine::Collider& other) {
    auto& otherEntity = other.Owner();
    // The counter is raised before the hit is reported, so a second contact with the line before
    // the bomb is gone returns here and costs no further life.
    if (!otherEntity.GetComponent<LineCreator>() || !otherEntity.CompareTag("Line") || collisonCounter != 0)
        return;
    auto& world = GetWorld();
    if (bombVFX) {
        auto& fx = world.Instantiate(*bombVFX, GetTransform().Position());
        world.Destroy(&fx, 1.0f);
    } else {
        engine::Log::Error("Bomb on \"" + GetEntity().Path() + "\" has no explosion effect");
    }
    ++collisonCounter;
    if (auto* gm = GameManager::instance.Get()) {
        gm->LoseLP();
        gm->ScreenShake();
        gm->Explode();
    } else {
        engine::Log::Error("Bomb: no GameManager in the scene");
    }
    world.Destroy(&GetEntity());
}

void Bomb::OnCollisionEnter(engine::Collider& other) {
    // A bomb with a solid collider is removed by the line itself.
    if (other.Owner().CompareTag("Line")) engine::Log::Info("collision");
}

}  // namespace game
