/*
 * Hides the logo's entry and still builds its record, which SkinsSender collects for the registry.
 */
#include "game/shop/skins/LogoItem.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LogoItem) {
    ReflectSkinItem(t);
    t.Action("BuyItem", &LogoItem::BuyItem);
}

void LogoItem::Awake() {
    GetEntity().SetActive(false);
    // Without this call slot stays null and the logo is never registered.
    SkinItem::Awake();
}

SlotPtr LogoItem::MakeSlot() {
    return std::make_shared<LogoSlot>(id, title, price, logo, isUnlockedAtStart);
}

}  // namespace game
