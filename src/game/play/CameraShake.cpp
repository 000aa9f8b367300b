/*
 * Offsets the object's local position by one random step per call and stores the duration left
 * after the current frame.
 */
#include "game/play/CameraShake.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game {

using engine::Vec3;

ENGINE_REGISTER_COMPONENT(CameraShake) {
    t.Field("screenShakeDuration", &CameraShake::screenShakeDuration);
    t.Field("screenShakeMagnitude", &CameraShake::screenShakeMagnitude);
}

namespace {
[[maybe_unused]] const bool kReset = (engine::RegisterRunReset([] { CameraShake::instance.Reset(); }), true);
}

void CameraShake::Shake(float duration, float magnitude) {
    auto& transform = GetTransform();
    originalPosition = transform.LocalPosition();
    screenShakeDuration = duration;
    screenShakeMagnitude = magnitude;
    if (duration > 0) {
        // The random vector is at most one unit long, so a magnitude of 0.1 moves the object by no
        // more than 0.1 units in any direction.
        transform.SetLocalPosition(originalPosition + engine::Random::InsideUnitSphere() * magnitude);
        screenShakeDuration -= engine::Time::DeltaTime();
    } else {
        screenShakeDuration = 0;
        transform.SetLocalPosition(originalPosition);
    }
}

}  // namespace game
