#pragma once
// A fade-out transition: records the scene to go to, plays the fade, and loads that scene when
// the fade animation's closing event calls OnFadeComplete.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/scene/Registry.h"

namespace engine {
class Animator;
}

namespace game {

class LevelChanger : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;  // has the trigger "FadeOut"

    void FadeToLevel(int32_t levelIndex);
    void FadeToNextLevel();
    void OnFadeComplete();

    int32_t LevelToLoad() const { return levelToload; }

  private:
    ENGINE_REFLECT_FRIEND(LevelChanger);

    int32_t levelToload = 0;
};

}  // namespace game
