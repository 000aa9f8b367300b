/*
 * Gathers an entry's values on creation, has the derived kind build its record from them, and
 * later offers that record through ShopManager.
 */
#include "game/shop/skins/SkinItem.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shop/skins/ShopManager.h"

namespace game {

void SkinItem::Awake() {
    if (auto* label = titleText ? titleText->GetComponent<engine::Text>() : nullptr) title = label->GetText();
    // The title is read from its label, but the price is written to its own: 120 shows as "price:
    // 120".
    if (auto* label = priceText ? priceText->GetComponent<engine::Text>() : nullptr)
        label->SetText("price: " + std::to_string(price));
    if (auto* image = imageField ? imageField->GetComponent<engine::Image>() : nullptr) logo = image->sprite;
    // The place in the grid is the skin's number, so reordering the grid changes what stored
    // numbers mean. Outside the grid id stays as it was, 0 by default.
    if (shopGrid && GetEntity().Parent() == shopGrid.Get()) id = GetEntity().SiblingIndex();
    // Last, because MakeSlot reads title, logo and id.
    slot = MakeSlot();
}

void SkinItem::BuyItem() {
    if (!ShopManager::instance) {
        engine::Log::Error(GetEntity().Path() + ": no skin shop (ShopManager) in this scene to sell \"" +
                           title + "\"");
        return;
    }
    ShopManager::instance->BuyItem(slot, &GetEntity());
}

}  // namespace game
