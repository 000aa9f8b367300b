#pragma once
// A juice splash: starts at a random opacity, fades by steps and removes itself.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Registry.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class SplashEffect : public engine::Component {
  public:
    void Start() override;
    // One fade step, called every 0.3 scaled seconds.
    void ReduceAlpha();

  private:
    engine::SpriteRenderer* Picture() const;

    engine::Color randomAlpha{1, 1, 1, 1};
    float currentAlpha = 0;
};

}  // namespace game
