#pragma once
// A one-step jolt of the object it sits on (the main camera). It has no per-frame behaviour: each
// call of Shake moves the object once and keeps what a continuation would need.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Registry.h"

namespace game {

class CameraShake : public engine::Component {
  public:
    // The shake target of the scene (set by BoombVFX from the main camera).
    static inline engine::Ref<CameraShake> instance;

    float screenShakeDuration = 0.5f;
    float screenShakeMagnitude = 0.1f;

    void Shake(float duration, float magnitude);

    engine::Vec3 OriginalPosition() const { return originalPosition; }

  private:
    engine::Vec3 originalPosition{0, 0, 0};
};

}  // namespace game
