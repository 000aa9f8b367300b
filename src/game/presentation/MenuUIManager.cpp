/*
 * Connects menu buttons and one key to the saved data and the shop screens. Start reads the
 * balance straight from the store, while the add button goes through the currency manager. Shop
 * and inventory calls are passed on to the objects held by the persistent container.
 */
#include "game/presentation/MenuUIManager.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Store.h"
#include "engine/core/StoreCopy.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"
#include "game/save/CurrencyManager.h"
#include "game/shop/InventoryController.h"
#include "game/shop/PersistentContainer.h"
#include "game/shop/ShopController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MenuUIManager) {
    t.Field("MoneyText", &MenuUIManager::MoneyText);
    t.Action("addmoney", &MenuUIManager::addmoney);
    t.Action("OpenShop", &MenuUIManager::OpenShop);
    t.Action("OpenInventory", &MenuUIManager::OpenInventory);
}

void MenuUIManager::Start() {
    // A store with no "Money" entry shows 0.
    if (MoneyText) MoneyText->SetText(engine::text::IntToText(engine::Store::Instance().GetInt("Money", 0)));
}

void MenuUIManager::Update() {
    if (!engine::Input::GetKeyDown("c")) return;
    engine::Store& store = engine::Store::Instance();
    // A stray key press must not lose the player's progress for good: the store is copied
    // beside its file before it is erased.
    if (store.Size() > 0) {
        // The result is the path of the copy; an empty one means failure, and the store is then
        // left whole.
        const std::string copy = engine::CopyStoreAside(store, "erased");
        if (copy.empty()) {
            engine::Log::Error("The saved data could not be copied aside, so it was not erased");
            return;
        }
        engine::Log::Info("The saved data was copied to " + copy + " before it was erased");
    }
    // An empty store comes straight here, with no copy made.
    store.DeleteAll();
}

void MenuUIManager::addmoney() {
    MoneyManager& money = CurrencyManager::Money();
    // Past the largest int the sum wraps around instead of being undefined signed overflow.
    money.SetValue(engine::WrappingAdd(money.Value(), 500));
}

void MenuUIManager::OpenShop() {
    // Without a shop in the container the press does nothing.
    if (auto* shop = PersistentContainer::Shop()) shop->OpenShop();
}

void MenuUIManager::OpenInventory() {
    if (auto* inventory = PersistentContainer::Inventory()) inventory->OpenInventory();
}

}  // namespace game
