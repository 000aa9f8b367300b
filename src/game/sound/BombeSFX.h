#pragma once
// Plays a random explosion sound on the sound source of its own object (taken on its first frame).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Registry.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class BombeSFX : public engine::Component {
  public:
    std::vector<std::shared_ptr<engine::AudioClip>> soundExplode;

    void Explode();
    void Start() override;

  private:
    engine::Ref<engine::AudioSource> bombSFX;
};

}  // namespace game
