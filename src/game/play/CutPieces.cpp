#include "game/play/CutPieces.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TextMesh.h"

namespace game::cut {

void ThrowHalf(engine::Entity* half, const engine::Vec2& impulse) {
    if (!half) return;
    const float spin = engine::Random::Range(-2.0f, 2.0f);
    auto* body = half->GetComponent<engine::RigidBody>();
    if (!body) {
        engine::Log::Error("fruit half \"" + half->Name() + "\" has no 2D body");
        return;
    }
    body->AddForceImpulse(impulse);
    body->AddTorqueImpulse(spin);
}

void ShowFloatingText(engine::World& world, const std::shared_ptr<const engine::Template>& floatingPoints,
                      const engine::Vec3& pos, const std::string& message, const std::string& owner) {
    if (!floatingPoints) {
        engine::Log::Error(owner + " has no floating text template (floatingPoints)");
        return;
    }
    auto& copy = world.Instantiate(*floatingPoints, pos);
    if (auto* text = copy.GetComponentInChildren<engine::TextMesh>(true))
        text->text = message;
    else
        engine::Log::Error("floating text \"" + copy.Name() + "\" has no world text");
}

}  // namespace game::cut
