#pragma once
// The persistent container built in code: the shop and the inventory with their canvases, panels,
// labels, tab buttons and the game's own row and cell templates, over a catalogue given by the test.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/shop/InventoryController.h"
#include "game/shop/ItemCatalog.h"
#include "game/shop/PersistentContainer.h"
#include "game/shop/ShopController.h"

namespace engine {
class Text;
}

namespace game {
class BuyItemData;
class EquipItemData;
class SelectableData;
}  // namespace game

namespace shop_test {

game::Item MakeItem(std::string id, game::ItemType type, int purchase, float price = 0, int ads = 0);

struct ShopScene {
    std::shared_ptr<game::ItemCatalog> catalog = std::make_shared<game::ItemCatalog>();

    engine::Ref<game::PersistentContainer> container;
    engine::Ref<game::ShopController> shop;
    engine::Ref<game::InventoryController> inventory;
    engine::Ref<engine::Entity> shopCanvas, shopPanel, shopRows, inventoryCanvas, inventoryPanel,
        inventoryRows, gridPanel, grid;
    engine::Ref<engine::Text> coinText, xpText, pointText, inventoryCoinText, inventoryXpText,
        inventoryPointText;
    std::vector<engine::Ref<engine::Entity>> shopTabs;  // one per item type, in type order

    // The container as a root entity of the scene being built.
    void Build(engine::World& w);

    // The live rows and cells, in list order.
    std::vector<game::BuyItemData*> ShopRows() const;
    std::vector<std::string> ShopTitles() const;
    game::BuyItemData* ShopRow(const std::string& id) const;
    std::vector<game::EquipItemData*> InventoryRows() const;
    std::vector<std::string> InventoryTitles() const;
    game::EquipItemData* InventoryRow(const std::string& id) const;
};

}  // namespace shop_test
