#pragma once
// The skin inventory: one cell per owned skin, made when the inventory is created. Tapping a line
// or bomb cell chooses that skin (its cell turns grey); a background or logo cell opens the level
// panel, which assigns the skin to a scene name. Choices last for the run and are not stored.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

class InventoryItem;
class LevelSelecterPanel;

class InventoryManager : public engine::Component {
  public:
    static engine::Ref<InventoryManager> instance;

    engine::Ref<LevelSelecterPanel> panel;
    engine::Ref<engine::Entity> inventoryGrid;
    std::shared_ptr<const engine::Template> slotTemplate;  // carries an InventoryItem
    std::vector<engine::Ref<InventoryItem>> slots;

    void Awake() override;
    void Start() override;
    void SetSelectedSlot(InventoryItem& item);
    void UpdateSelectedSlots();
};

}  // namespace game
