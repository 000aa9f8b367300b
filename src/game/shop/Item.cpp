/*
 * Puts one item within the catalogue's rules and tells how it is kept and sold. ItemCatalog runs
 * Validate on its items when it loads, and the shop's filter then asks IsForSale.
 */
#include "game/shop/Item.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace game {

void Item::Validate() {
    rewardCoin = std::max(rewardCoin, 0);
    // Avatars and packs may keep Advertisement. The price is left as the record has it, since only
    // the way of paying changes here.
    if ((itemType == ItemType::Blade || itemType == ItemType::Background) &&
        purchaseType == PurchaseType::Advertisement) {
        engine::Log::Error("Can't use Advertisement for Blade and Background (item \"" + itemId + "\")");
        purchaseType = PurchaseType::GameCoin;
    }
}

bool Item::IsDurable() const {
    return itemType == ItemType::Blade || itemType == ItemType::Avatar || itemType == ItemType::Background;
}

bool Item::IsForSale() const {
    // A stored value such as 1 matches neither name, so the item gets no shop row.
    return purchaseType == PurchaseType::GameCoin || purchaseType == PurchaseType::Advertisement;
}

void Item::Reflect(engine::RecordBuilder<Item>& r) {
    r.Field("itemId", &Item::itemId);
    r.Field("itemType", &Item::itemType);
    r.Field("purchaseType", &Item::purchaseType);
    r.Field("price", &Item::price);
    r.Field("adWatchAmount", &Item::adWatchAmount);
    r.Field("itemSprite", &Item::itemSprite);
    r.Field("rewardCoin", &Item::rewardCoin);
    r.Field("rewardPoints", &Item::rewardPoints);
    r.Field("rewardXp", &Item::rewardXp);
    r.Field("rewardBladeColor", &Item::rewardBladeColor);
    r.Field("rewardAvatar", &Item::rewardAvatar);
    r.Field("rewardBackGround", &Item::rewardBackGround);
}

}  // namespace game
