/*
 * Adds to an angle each frame and applies it as the whole rotation about z.
 */
#include "game/presentation/Rotation.h"

#include "engine/core/Time.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(Rotation) {
    t.Field("rotationSpeed", &Rotation::rotationSpeed);
    t.Field("clockWiseRotation", &Rotation::clockWiseRotation);
}

void Rotation::Awake() {
    engine::Time::SetTimeScale(1);
}

void Rotation::Update() {
    const float step = rotationSpeed * engine::Time::DeltaTime();
    // A positive angle turns counter-clockwise, so clockwise subtracts: 90 degrees per second over
    // 0.02 s takes off 1.8.
    rotz += clockWiseRotation ? -step : step;
    GetTransform().SetRotation(engine::RotationZ(rotz));
}

}  // namespace game
