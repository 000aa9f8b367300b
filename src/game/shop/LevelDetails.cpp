/*
 * Turns the stored equipment into what the level shows: it reads the equipped list and the saved
 * chapter and level, finds the matching catalogue items and copies their looks onto the scene's
 * components. Start and the inventory's signal both lead to the same UpdateEquipData, which reads
 * the save data afresh on each run. The subscription lasts from OnEnable to OnDisable.
 */
#include "game/shop/LevelDetails.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "game/save/SaveData.h"
#include "game/shop/InventoryController.h"
#include "game/shop/PersistentContainer.h"
#include "game/shop/ShopController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LevelDetails) {
    t.Field("avatarImg", &LevelDetails::avatarImg);
    t.Field("backgroundSprite", &LevelDetails::backgroundSprite);
    t.Field("bladeLine", &LevelDetails::bladeLine);
    t.Field("itemCatalog", &LevelDetails::itemCatalog);
    t.Action("OpenShop", &LevelDetails::OpenShop);
    t.Action("OpenInventory", &LevelDetails::OpenInventory);
}

void LevelDetails::OnEnable() {
    // The signal is static and can outlive this component, so the callback holds a Ref and tests
    // it before the call instead of capturing a bare pointer.
    listener_ =
        InventoryController::OnItemEquipDetailsUpdated.Subscribe([self = engine::Ref<LevelDetails>(this)] {
            if (self) self->UpdateEquipData();
        });
}

void LevelDetails::OnDisable() {
    // Uses the id that OnEnable stored, so the two must stay paired.
    InventoryController::OnItemEquipDetailsUpdated.Unsubscribe(listener_);
    listener_ = 0;
}

void LevelDetails::Start() {
    UpdateEquipData();
}

void LevelDetails::UpdateEquipData() {
    if (!itemCatalog) return;
    const int32_t chapter = SaveData::SavedCurrentChapter();
    const int32_t level = SaveData::SavedCurrentLevel();
    const std::vector<SelectableItem> equipped = SaveData::LoadEquippedItems();
    auto listed = [&](const Item& item) {
        return std::any_of(equipped.begin(), equipped.end(),
                           [&](const SelectableItem& e) { return e.itemId == item.itemId; });
    };
    // Being listed is not enough for a background: an entry for chapter 1, level 2 does not match
    // in chapter 1, level 3. Several entries may carry the same itemId, and one that covers this
    // level suffices.
    auto chosenHere = [&](const Item& item) {
        return std::any_of(equipped.begin(), equipped.end(), [&](const SelectableItem& e) {
            return e.itemId == item.itemId && HoldsLevel(e, chapter, level);
        });
    };
    // Walks the catalogue, not the stored list, so catalogue order decides between several
    // matches: with B and A stored and A listed before B, A is returned. The pointer leads into
    // the catalogue and is used only within this call.
    auto first = [&](ItemType type, auto match) -> const Item* {
        for (const Item& item : itemCatalog->items)
            if (item.itemType == type && match(item)) return &item;
        return nullptr;
    };

    if (const Item* blade = first(ItemType::Blade, listed); blade && bladeLine)
        bladeLine->colorGradient = blade->rewardBladeColor;
    if (const Item* avatar = first(ItemType::Avatar, listed); avatar && avatarImg)
        avatarImg->sprite = avatar->itemSprite;
    if (const Item* background = first(ItemType::Background, chosenHere); background && backgroundSprite) {
        backgroundSprite->sprite = background->itemSprite;
        backgroundSprite->SetEnabled(true);
    }
}

void LevelDetails::OpenShop() {
    engine::Time::SetTimeScale(0);
    if (auto* shop = PersistentContainer::Shop()) shop->OpenShop();
}

void LevelDetails::OpenInventory() {
    engine::Time::SetTimeScale(0);
    if (auto* inventory = PersistentContainer::Inventory()) inventory->OpenInventory();
}

}  // namespace game
