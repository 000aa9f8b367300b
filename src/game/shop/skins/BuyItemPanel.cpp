/*
 * Carries one purchase from offer to ownership. Show keeps the skin's record and its shop entry;
 * Accept checks ownership and the registry, takes the money, hides the entry, records the skin
 * through SkinsManager and closes the panel. The checks come before TryPurchase because the coins
 * are spent there.
 */
#include "game/shop/skins/BuyItemPanel.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"
#include "game/save/CurrencyManager.h"
#include "game/shop/skins/SkinsManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(BuyItemPanel) {
    t.Field("icon", &BuyItemPanel::icon)
        .Field("price", &BuyItemPanel::price)
        .Field("item", &BuyItemPanel::item)
        .Field("errorMsg", &BuyItemPanel::errorMsg);
    t.Action("Accept", &BuyItemPanel::Accept);
    t.Action("Cancel", &BuyItemPanel::Cancel);
}

void BuyItemPanel::Start() {
    // The panel starts hidden and waits for Show.
    GetEntity().SetActive(false);
}

void BuyItemPanel::Show(const SlotPtr& slot, engine::Entity* _item) {
    item = _item;
    curSlot = slot;
    GetEntity().SetActive(true);
    // With a null slot the panel is open but keeps its former picture and price, and Accept will
    // throw.
    if (!slot) return;
    if (icon) icon->sprite = slot->ItemLogo;
    if (auto* label = price ? price->GetComponent<engine::Text>() : nullptr)
        label->SetText(std::to_string(slot->Price));
}

void BuyItemPanel::Accept() {
    if (!curSlot) throw std::runtime_error("button pressed without panel call");
    // A skin owned already (a line entry is listed again on the next visit) is not paid twice.
    if (SkinsManager::OwnsId(curSlot->Id)) {
        engine::Log::Info("\"" + curSlot->Title + "\" is already owned: nothing paid");
        Cancel();
        return;
    }
    // Without the registry a paid skin could not be recorded: nothing is paid then.
    if (!SkinsManager::instance) {
        engine::Log::Error(GetEntity().Path() + ": no SkinsManager in this scene to record \"" +
                           curSlot->Title + "\"; nothing paid");
        return;
    }
    // Pays and reports in one step: on false nothing is handed over, the panel stays open and the
    // error message runs.
    if (CurrencyManager::Money().TryPurchase(curSlot->Price)) {
        if (item) item->SetActive(false);
        SkinsManager::instance->AddBoughtItem(curSlot);
        Cancel();
        return;
    }
    StartRoutine(ErrorMsg(), "ErrorMsg");
    engine::Log::Info("Not Enough Money");
}

void BuyItemPanel::Cancel() {
    GetEntity().SetActive(false);
}

engine::Routine BuyItemPanel::ErrorMsg() {
    if (errorMsg) errorMsg->SetActive(true);
    // The routine is suspended here while the game goes on; the message is hidden when it resumes.
    // The reference is tested again because the object may be gone by then.
    co_await engine::WaitSeconds{kErrorSeconds};
    if (errorMsg) errorMsg->SetActive(false);
}

}  // namespace game
