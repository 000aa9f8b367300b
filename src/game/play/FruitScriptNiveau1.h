#pragma once
// A fruit of the mission scene: cut on its first contact with the swipe line (two halves, an empty
// floating text, a splash, 1 point and a cut for the combo counter), or a lost life when it
// reaches "FruitLooseCollider".
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace game {

class ComboCounter;

class FruitScriptNiveau1 : public engine::Component {
  public:
    std::shared_ptr<const engine::Template> cut1;
    std::shared_ptr<const engine::Template> cut2;  // made with its template's own rotation
    engine::Ref<engine::Entity> fruitLooserCollider;
    std::shared_ptr<const engine::Template> splashGoyage;
    // 1 once the fruit was cut or missed; the fruit acts only while it is 0.
    int32_t collisionCount = 0;
    engine::Ref<ComboCounter> comboCounter;

    void Start() override;
    void OnCollisionEnter(engine::Collider& other) override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void Cut();
};

}  // namespace game
