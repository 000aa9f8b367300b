/*
 * Ties the shared tab helpers of shop_ui to ShopController: each method passes on this tab's
 * entity, and the first two its item type, so the component keeps no highlight state itself.
 */
#include "game/shop/BuyItemTabSwitch.h"

#include "engine/scene/Registry.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopUi.h"

namespace game {

ENGINE_REGISTER_COMPONENT(BuyItemTabSwitch) {
    t.Field("itemType", &BuyItemTabSwitch::itemType);
    t.Action("SwitchTab", &BuyItemTabSwitch::SwitchTab);
}

void BuyItemTabSwitch::OnEnable() {
    shop_ui::HighlightIfShown<ShopController>(GetEntity(), itemType);
}

void BuyItemTabSwitch::SwitchTab() {
    shop_ui::SwitchTab<ShopController>(GetEntity(), itemType);
}

void BuyItemTabSwitch::TabHighlight() {
    shop_ui::HighlightTab(GetEntity());
}

}  // namespace game
