/*
 * Ties the shared tab helpers of shop_ui to InventoryController, so that this tab follows the
 * inventory's item type; the highlighting itself is done by the helpers, on the entity passed to
 * them.
 */
#include "game/shop/EquipItemTabSwitch.h"

#include "engine/scene/Registry.h"
#include "game/shop/InventoryController.h"
#include "game/shop/ShopUi.h"

namespace game {

ENGINE_REGISTER_COMPONENT(EquipItemTabSwitch) {
    t.Field("itemType", &EquipItemTabSwitch::itemType);
    t.Action("SwitchTab", &EquipItemTabSwitch::SwitchTab);
}

void EquipItemTabSwitch::OnEnable() {
    shop_ui::HighlightIfShown<InventoryController>(GetEntity(), itemType);
}

void EquipItemTabSwitch::SwitchTab() {
    shop_ui::SwitchTab<InventoryController>(GetEntity(), itemType);
}

void EquipItemTabSwitch::TabHighlight() {
    shop_ui::HighlightTab(GetEntity());
}

}  // namespace game
