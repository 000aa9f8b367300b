/*
 * Shows a splash faintly and lets it fade while a fixed timer removes it. Start sets the opacity,
 * schedules ReduceAlpha and requests the removal; the picture's own alpha carries the state from
 * one step to the next.
 */
#include "game/play/SplashEffect.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

ENGINE_REGISTER_COMPONENT(SplashEffect) {
    t.Action("ReduceAlpha", &SplashEffect::ReduceAlpha);
}

engine::SpriteRenderer* SplashEffect::Picture() const {
    return GetEntity().GetComponentInChildren<engine::SpriteRenderer>(true);
}

void SplashEffect::Start() {
    // The juice colour is in the picture itself; the tint only sets how much of it shows.
    randomAlpha = engine::Color(1, 1, 1, engine::Random::Range(0.3f, 0.5f));
    if (auto* picture = Picture())
        picture->color = randomAlpha;
    else
        engine::Log::Error("SplashEffect on \"" + GetEntity().Path() + "\" has no picture to fade");
    // From 0.45 the steps give 0.35, 0.25, 0.15 and 0.05, after which the picture fades no
    // further.
    InvokeRepeating("ReduceAlpha", 0.3f, 0.3f, [this] { ReduceAlpha(); });
    GetWorld().Destroy(&GetEntity(), 10.0f);
    auto& transform = GetTransform();
    // Lifts the splash by half a unit in its parent's space.
    transform.SetLocalPosition(transform.LocalPosition() + engine::Vec3(0, 0.5f, 0));
}

void SplashEffect::ReduceAlpha() {
    auto* picture = Picture();
    if (!picture) return;
    currentAlpha = picture->color.a;
    // The check comes before the subtraction, so a step starts above 0.1 and alpha does not go
    // below zero.
    if (currentAlpha <= 0.1f) {
        GetWorld().Destroy(&GetEntity(), 10.0f);
        return;
    }
    picture->color = engine::Color(1, 1, 1, currentAlpha - 0.1f);
}

}  // namespace game
