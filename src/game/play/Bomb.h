#pragma once
// A bomb: touched by the swipe line it explodes once (effect, a life, a screen shake, a sound).
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace game {

class Bomb : public engine::Component {
  public:
    std::shared_ptr<const engine::Template> bombVFX;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collider& other) override;

    int32_t Explosions() const { return collisonCounter; }

  private:
    int32_t collisonCounter = 0;
};

}  // namespace game
