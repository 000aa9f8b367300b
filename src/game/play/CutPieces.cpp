#include "game/play/CutPieces.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"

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

}  // namespace game::cut
