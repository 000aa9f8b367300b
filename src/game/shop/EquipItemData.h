#pragma once
// One row of the inventory: the item's title and picture, and an equip button whose own picture
// and caption show whether the item is equipped ("Equipé" on green, "Equiper" on white).
#include "engine/core/Component.h"
#include "engine/scene/Registry.h"
#include "game/shop/ItemCatalog.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class InventoryController;

class EquipItemData : public engine::Component {
  public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Text> equipText;
    engine::Ref<engine::Button> equipButton;

    void Init(engine::Ref<InventoryController> inventoryController, ItemRef item);
    void SetItem(ItemRef item);
    // The button's action.
    void EquipItem();
    void Equip();
    void UnEquip();
    void ShowSelectableData();

    bool IsEquipped() const { return _isEquipped; }
    const ItemRef& Item() const { return _item; }

  private:
    ENGINE_REFLECT_FRIEND(EquipItemData);

    void UpdateUi();
    void Mark(bool equipped);

    ItemRef _item;
    bool _isEquipped = false;
    engine::Ref<InventoryController> _inventoryController;
};

}  // namespace game
