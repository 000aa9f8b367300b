#pragma once
// One entry of the item catalogue: a blade, an avatar, a background, or a pack of coins, points
// or experience, paid with coins or by watching rewarded advertisements.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/FieldCodec.h"

namespace game {

// The kind of an item, and the shop or inventory tab that lists it.
enum class ItemType : int32_t { Blade = 0, Avatar = 1, Coin = 2, Points = 3, Xp = 4, Background = 5 };

// Any value other than these two means the item is owned from the start and never sold.
enum class PurchaseType : int32_t { GameCoin = 0, Advertisement = 2 };

struct Item {
    std::string itemId;  // unique; the title shown and the key in every stored list
    ItemType itemType = ItemType::Blade;
    PurchaseType purchaseType = PurchaseType::GameCoin;
    float price = 0;            // coins, for GameCoin items
    int32_t adWatchAmount = 0;  // views, for Advertisement items
    std::shared_ptr<engine::Sprite> itemSprite;
    int32_t rewardCoin = 0;
    int32_t rewardPoints = 0;
    int32_t rewardXp = 0;
    engine::Gradient rewardBladeColor;
    std::shared_ptr<engine::Sprite> rewardAvatar;      // kept for the designer; nothing reads it
    std::shared_ptr<engine::Sprite> rewardBackGround;  // kept for the designer; nothing reads it

    // Brings the item within the catalogue's rules: no negative coin reward, and blades and
    // backgrounds are never paid by advertisement (logged, then sold for coins instead).
    void Validate();

    // Blades, avatars and backgrounds are bought once and kept; packs are used up.
    bool IsDurable() const;
    // Sold in the shop: paid with coins or by advertisement.
    bool IsForSale() const;

    static void Reflect(engine::RecordBuilder<Item>& r);
};

}  // namespace game
