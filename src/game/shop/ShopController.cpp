/*
 * Lists the current tab's items for sale and grants completed purchases. Start takes references to
 * the catalogue's items, and OpenShop filters them into rows; before Start the list is empty, so
 * no rows appear and no id can be granted. Purchases come back by item id to PurchaseSuccessful,
 * which writes the save data and then calls OpenShop. Balances and bought ids are read from
 * SaveData each time they are needed, not kept here.
 */
#include "game/shop/ShopController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/levels/InfoPopUpManager.h"
#include "game/save/SaveData.h"
#include "game/shop/BuyItemData.h"
#include "game/shop/ShopUi.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ShopController) {
    t.Field("itemContainer", &ShopController::itemContainer);
    t.Field("buyItemPrefab", &ShopController::buyItemPrefab);
    t.Field("shopCanvas", &ShopController::shopCanvas);
    t.Field("shopPanel", &ShopController::shopPanel);
    t.Field("coinText", &ShopController::coinText);
    t.Field("xpText", &ShopController::xpText);
    t.Field("pointText", &ShopController::pointText);
    t.Field("itemCatalog", &ShopController::itemCatalog);
    t.Action("OpenShop", &ShopController::OpenShop);
    t.Action("CloseShop", &ShopController::CloseShop);
    t.Action("SetItemTab", &ShopController::SetItemTab);
}

void ShopController::Start() {
    _items = ItemCatalog::References(itemCatalog);
}

void ShopController::OpenShop() {
    if (auto* popup = GetWorld().FindObjectOfType<InfoPopUpManager>()) popup->StopAndHide();
    // Clears the rows of the previous opening or tab first; otherwise the new ones would be added
    // after them.
    shop_ui::DestroyAllChildren(itemContainer.Get());
    // An item whose row can't be made is skipped, and the rest still get theirs.
    for (const ItemRef& item : FilterItem())
        if (auto* row =
                shop_ui::MakeRow<BuyItemData>(GetWorld(), buyItemPrefab, itemContainer.Get(), "shop row"))
            row->Init(this, item);
    UpdateUiText();
    if (shopCanvas) shopCanvas->SetActive(true);
    if (shopPanel) shopPanel->SetActive(true);
}

// The rows stay in the hidden container until the next OpenShop replaces them.
void ShopController::CloseShop() {
    if (shopCanvas) shopCanvas->SetActive(false);
    if (shopPanel) shopPanel->SetActive(false);
    engine::Time::SetTimeScale(1);
}

std::vector<ItemRef> ShopController::FilterItem() const {
    const std::vector<std::string> bought = SaveData::LoadBoughtItemsId();
    std::vector<ItemRef> out;
    for (const ItemRef& item : _items) {
        if (item->itemType != _itemType || !item->IsForSale()) continue;
        // Packs are not put on the bought list by PurchaseSuccessful, so they pass this test and
        // can be bought again, while a blade drops out after one purchase.
        if (std::find(bought.begin(), bought.end(), item->itemId) != bought.end()) continue;
        out.push_back(item);
    }
    return out;
}

void ShopController::UpdateUiText() {
    if (coinText) coinText->SetText(" " + engine::text::IntToText(SaveData::SavedCoin()));
    if (xpText) xpText->SetText(" " + engine::text::IntToText(SaveData::SavedXp()));
    if (pointText) pointText->SetText(" " + engine::text::IntToText(SaveData::SavedPoints()));
}

// Takes the first match in catalogue order, so with a repeated id the earlier entry is the one
// granted. The item stays owned by _items.
const Item* ShopController::FindItem(const std::string& id) const {
    for (const ItemRef& item : _items)
        if (item->itemId == id) return item.get();
    return nullptr;
}

bool ShopController::CanGrant(const std::string& id) const {
    const Item* item = FindItem(id);
    if (!item) {
        engine::Log::Error("No catalogue item has the id \"" + id + "\"; nothing was granted");
        return false;
    }
    // Each named type returns from the switch, so the log below is reached only by a value outside
    // the enumeration, such as 9 read from data.
    switch (item->itemType) {
        case ItemType::Blade:
        case ItemType::Avatar:
        case ItemType::Background:
        case ItemType::Coin:
        case ItemType::Points:
        case ItemType::Xp:
            return true;
    }
    engine::Log::Error("Item \"" + id + "\" has an unknown item type " +
                       engine::text::IntToText(static_cast<int32_t>(item->itemType)) +
                       "; nothing was granted");
    return false;
}

void ShopController::PurchaseSuccessful(const std::string& id) {
    if (!CanGrant(id)) return;
    // CanGrant has just found this id in the same list, so the lookup can't give null here.
    const Item& item = *FindItem(id);
    switch (item.itemType) {
        case ItemType::Blade:
        case ItemType::Avatar:
        case ItemType::Background:
            // Storing the id is what makes FilterItem leave the item out of the rebuilt rows.
            SaveData::SaveNewItemAsBought(id);
            break;
        case ItemType::Coin:
            // Packs add to the balance as stored at this moment: 120 coins and a reward of 50
            // store 170.
            SaveData::SetSavedCoin(engine::WrappingAdd(SaveData::SavedCoin(), item.rewardCoin));
            break;
        case ItemType::Points:
            SaveData::SetSavedPoints(engine::WrappingAdd(SaveData::SavedPoints(), item.rewardPoints));
            break;
        case ItemType::Xp:
            SaveData::SetSavedXp(engine::WrappingAdd(SaveData::SavedXp(), item.rewardXp));
            break;
    }
    // Must follow the writes above, because the rebuild reads the bought list and balances back
    // from SaveData. It also shows the shop if it was hidden.
    OpenShop();
}

// Changes no balance and no row; the id is only logged, without being looked up.
void ShopController::PurchaseFailed(const std::string& id) {
    engine::Log::Info(id + " purchase failed");
}

}  // namespace game
