/*
 * Shows one inventory item and passes its button presses to the InventoryController. The row never
 * decides by itself that it is equipped: the controller unmarks the other rows and calls Equip or
 * UnEquip, which both go through Mark.
 */
#include "game/shop/EquipItemData.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/shop/InventoryController.h"
#include "game/shop/ShopUi.h"

namespace game {

ENGINE_REGISTER_COMPONENT(EquipItemData) {
    t.Field("titleText", &EquipItemData::titleText);
    t.Field("itemImage", &EquipItemData::itemImage);
    t.Field("equipText", &EquipItemData::equipText);
    t.Field("equipButton", &EquipItemData::equipButton);
}

void EquipItemData::Init(engine::Ref<InventoryController> inventoryController, ItemRef item) {
    _inventoryController = inventoryController;
    _item = std::move(item);
    UpdateUi();
}

void EquipItemData::SetItem(ItemRef item) {
    _item = std::move(item);
    UpdateUi();
}

void EquipItemData::UpdateUi() {
    if (!_item) return;
    shop_ui::ShowItem(titleText, itemImage, *_item);
    // Only the caption is reset here, not the flag or the colour, so the controller marks equipped
    // rows after Init.
    if (equipText) equipText->SetText("Equiper");
    shop_ui::SetRuntimeHandler(equipButton, [self = engine::Ref<EquipItemData>(this)] {
        if (self) self->EquipItem();
    });
}

void EquipItemData::EquipItem() {
    // The row passes itself along so that the controller can mark it after clearing the others of
    // its type.
    if (_inventoryController) _inventoryController->EquipItem(_item, *this);
}

void EquipItemData::Mark(bool equipped) {
    _isEquipped = equipped;
    // A missing button or picture skips only the colour; the flag is already set.
    if (equipButton)
        if (engine::Graphic* picture = equipButton->TargetGraphic())
            picture->color = equipped ? engine::Color{0, 1, 0, 1} : engine::Color::White();
    if (equipText) equipText->SetText(equipped ? "Equipé" : "Equiper");
}

void EquipItemData::Equip() {
    Mark(true);
}

void EquipItemData::UnEquip() {
    Mark(false);
}

void EquipItemData::ShowSelectableData() {
    if (_inventoryController) _inventoryController->ShowSelectableData(_item);
}

}  // namespace game
