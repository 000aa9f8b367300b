#pragma once
// A fruit of the classic and level scenes: cut on its first contact with the swipe line (two
// halves, a floating text, a splash, points), or lost when it reaches "FruitLooseCollider".
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace game {

class FruitScript : public engine::Component {
  public:
    std::shared_ptr<const engine::Template> cut1;
    std::shared_ptr<const engine::Template> cut2;  // spawned with its template's own rotation
    engine::Ref<engine::Entity> fruitLooserCollider;
    std::shared_ptr<const engine::Template> splashGoyage;
    // 1 once the fruit was cut or missed; the fruit acts only while it is 0.
    int32_t collisionCount = 0;

    void Start() override;
    void OnCollisionEnter(engine::Collider& other) override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void Cut();
};

}  // namespace game
