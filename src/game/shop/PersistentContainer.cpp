/*
 * Keeps one container for the run and gives callers its shop and inventory through static lookups
 * that may return nullptr.
 */
#include "game/shop/PersistentContainer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "game/shop/InventoryController.h"
#include "game/shop/ShopController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(PersistentContainer) {
    t.Field("inventoryController", &PersistentContainer::inventoryController);
    t.Field("shopController", &PersistentContainer::shopController);
}

void PersistentContainer::Awake() {
    // Shop and Inventory read Instance, so they find nothing until this has run.
    engine::KeepFirstInstance(Instance, *this);
}

ShopController* PersistentContainer::Shop() {
    // Covers both a missing container and one whose shop reference is empty; callers must check
    // the result, as the log entry doesn't stop them.
    ShopController* shop = Instance ? Instance->shopController.Get() : nullptr;
    if (!shop) engine::Log::Error("No persistent container with a shop is loaded; the shop can't open");
    return shop;
}

InventoryController* PersistentContainer::Inventory() {
    InventoryController* inventory = Instance ? Instance->inventoryController.Get() : nullptr;
    if (!inventory)
        engine::Log::Error("No persistent container with an inventory is loaded; the inventory can't open");
    return inventory;
}

}  // namespace game
