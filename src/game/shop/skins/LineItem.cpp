/*
 * Builds the line's record with its gradient and, once the line is owned, hides the buttons below
 * the entry.
 */
#include "game/shop/skins/LineItem.h"

#include <vector>

#include "engine/ui/Widgets.h"
#include "game/shop/skins/SkinsManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LineItem) {
    ReflectSkinItem(t);
    t.Field("gradient", &LineItem::gradient);
    t.Action("BuyItem", &LineItem::BuyItem);
}

SlotPtr LineItem::MakeSlot() {
    return std::make_shared<LineSlot>(id, title, logo, price, gradient, isUnlockedAtStart);
}

void LineItem::Start() {
    if (!SkinsManager::OwnsId(id)) return;
    std::vector<engine::Button*> buttons;
    GetEntity().CollectComponentsInChildren(buttons, true);
    for (engine::Button* button : buttons)
        if (&button->GetEntity() != &GetEntity()) button->GetEntity().SetActive(false);
}

}  // namespace game
