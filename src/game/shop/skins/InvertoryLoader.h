#pragma once
// Adds the designer's avatar entry (the first of `items`) to the skin inventory's grid on its
// first frame.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

class InvertoryLoader : public engine::Component {
  public:
    std::vector<std::shared_ptr<const engine::Template>> items;
    engine::Ref<engine::Entity> inventoryGrid;

    void Start() override;
    void LoadItems();
};

}  // namespace game
