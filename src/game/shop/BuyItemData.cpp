/*
 * Fills one shop row and carries out its purchase, either with coins or by advertisement views.
 * Init or SetItem stores the item and refreshes the widgets, and the button then leads to BuyItem,
 * which branches on the purchase type. A coin purchase is checked, charged and granted in one
 * call. An advertisement purchase continues later in the static OnAdWatched, which counts the view
 * in SaveData and grants the item once enough are reached. Both routes end at the ShopController,
 * which does the granting.
 */
#include "game/shop/BuyItemData.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/save/SaveData.h"
#include "game/services/AdController.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopUi.h"

namespace game {

ENGINE_REGISTER_COMPONENT(BuyItemData) {
    t.Field("titleText", &BuyItemData::titleText);
    t.Field("itemImage", &BuyItemData::itemImage);
    t.Field("priceText", &BuyItemData::priceText);
    t.Field("buyButton", &BuyItemData::buyButton);
}

namespace {
void LogUnknownPurchaseType(const Item& item) {
    engine::Log::Error("Item \"" + item.itemId + "\" has an unknown purchase type " +
                       engine::text::IntToText(static_cast<int32_t>(item.purchaseType)));
}
}  // namespace

void BuyItemData::Init(engine::Ref<ShopController> shopController, ItemRef item) {
    _shopController = shopController;
    _item = std::move(item);
    UpdateUi();
}

void BuyItemData::SetItem(ItemRef item) {
    _item = std::move(item);
    UpdateUi();
}

void BuyItemData::UpdateUi() {
    // A null item leaves the widgets and the button's handler as they were.
    if (!_item) return;
    shop_ui::ShowItem(titleText, itemImage, *_item);
    if (priceText) priceText->SetText(GetPriceText());
    // The handler checks its reference, so a click that arrives after the row is destroyed does
    // nothing.
    shop_ui::SetRuntimeHandler(buyButton, [self = engine::Ref<BuyItemData>(this)] {
        if (self) self->BuyItem();
    });
}

// Needs a non-null item; UpdateUi checks for one before calling.
std::string BuyItemData::GetPriceText() const {
    switch (_item->purchaseType) {
        case PurchaseType::GameCoin:
            return engine::text::FloatToText(_item->price) + " C";
        case PurchaseType::Advertisement:
            return GetPriceTextInCaseOfAdvertisement();
    }
    // Reached only for a value outside the two known types. The row still appears, with an empty
    // price, and BuyItem does nothing for it.
    LogUnknownPurchaseType(*_item);
    return "";
}

std::string BuyItemData::GetPriceTextInCaseOfAdvertisement() const {
    // The subtraction is done in 64 bits so that it can't overflow. With 5 views needed and 2
    // stored the caption is x3; with 4 stored, one is left and the plain caption is used.
    const int64_t remaining =
        static_cast<int64_t>(_item->adWatchAmount) - SaveData::LoadWatchAdAmount(_item->itemId);
    if (remaining < 2) return "Watch Ad";
    return engine::text::Format("Watch Ad x{0}", remaining);
}

void BuyItemData::BuyItem() {
    if (!_item || !_shopController) return;
    switch (_item->purchaseType) {
        case PurchaseType::GameCoin:
            BuyWithCoins();
            return;
        case PurchaseType::Advertisement:
            BuyWithAdvertisement();
            return;
    }
}

void BuyItemData::BuyWithCoins() {
    const Item& item = *_item;
    const int32_t coins = SaveData::SavedCoin();
    // The price is compared as a float, and the cost is the price rounded half to even. The
    // cost is also checked against the whole coins, so that no price ever takes the balance
    // below what it holds (a float of a large balance can round up past it).
    const double cost = engine::text::RoundHalfToEven(static_cast<double>(item.price));
    // The negated comparison also refuses a price that is not a number. A price of 2.5 costs 2 but
    // needs 3 coins, since 2.5 is more than 2. With 16777219 coins the float becomes 16777220, so
    // a price of 16777220 passes the first test and only the second refuses it.
    if (!(item.price <= static_cast<float>(coins)) || cost > static_cast<double>(coins)) {
        _shopController->PurchaseFailed(item.itemId);
        return;
    }
    // Nothing is charged for an item that can't be granted.
    if (!_shopController->CanGrant(item.itemId)) return;
    // The checks above keep a non-negative cost within the balance, so the result fits back into
    // 32 bits.
    SaveData::SetSavedCoin(
        static_cast<int32_t>(static_cast<int64_t>(SaveData::SavedCoin()) - static_cast<int64_t>(cost)));
    _shopController->PurchaseSuccessful(item.itemId);
}

void BuyItemData::BuyWithAdvertisement() {
    if (!AdController::Instance) {
        engine::Log::Error("No advertising controller is loaded, so \"" + _item->itemId +
                           "\" can't be watched for");
        return;
    }
    // The completion holds the shop and the item, not this row, which the next opening destroys.
    AdController::Instance->ShowRewardedAd(
        [shop = _shopController, item = _item] { OnAdWatched(shop, item); });
}

void BuyItemData::OnAdWatched() {
    OnAdWatched(_shopController, _item);
}

void BuyItemData::OnAdWatched(const engine::Ref<ShopController>& shop, const ItemRef& item) {
    // Without a shop or an item, the view is not counted.
    if (!shop || !item) return;
    // The comparison uses the count including this view: with 3 views needed, the third gives 3
    // and is enough. Adding -n further down takes the count back to 0.
    const int32_t n = SaveData::SaveWatchAdAmountIncrease(item->itemId, 1);
    const bool enough = n >= item->adWatchAmount;
    switch (item->itemType) {
        case ItemType::Blade:
            // Too few views so far: reopening the shop rebuilds the rows, so the caption shows the
            // new remainder.
            if (!enough) return shop->OpenShop();
            SaveData::SetSavedWatchAdBlade(0);
            break;
        case ItemType::Avatar:
        case ItemType::Background:
            if (!enough) return shop->OpenShop();
            SaveData::SetSavedWatchAdAvatar(0);
            SaveData::SaveWatchAdAmountIncrease(item->itemId, -n);
            break;
        case ItemType::Coin:
        case ItemType::Points:
        case ItemType::Xp:
            if (!enough) return shop->OpenShop();
            SaveData::SaveWatchAdAmountIncrease(item->itemId, -n);
            break;
        default:
            engine::Log::Error("Item \"" + item->itemId + "\" has an unknown item type " +
                               engine::text::IntToText(static_cast<int32_t>(item->itemType)) +
                               "; the view stays counted");
            return;
    }
    // The grant comes before the reopening, so that the rebuilt rows reflect the purchase.
    shop->PurchaseSuccessful(item->itemId);
    // This must stay last: reopening destroys the rows, and the two references may point into one
    // of them when the call came through the member OnAdWatched.
    shop->OpenShop();
}

}  // namespace game
