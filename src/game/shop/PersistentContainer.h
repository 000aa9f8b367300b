#pragma once
// The one object that holds the shop and the inventory for the whole run. The first container
// created is kept across scene loads and published in Instance; a later copy (a scene that holds
// one, loaded again) destroys its whole object, shop and inventory with it.
#include "engine/core/Component.h"

namespace game {

class InventoryController;
class ShopController;

class PersistentContainer : public engine::Component {
  public:
    // Empty until the first container wakes; it then names that container for the run.
    static inline engine::Ref<PersistentContainer> Instance;

    engine::Ref<InventoryController> inventoryController;
    engine::Ref<ShopController> shopController;

    void Awake() override;

    // The kept container's shop and inventory; nullptr, logged, when there is none.
    static ShopController* Shop();
    static InventoryController* Inventory();
};

}  // namespace game
