/*
 * Connects the shop entries to the purchase panel: SkinItem::BuyItem finds this component through
 * instance, and BuyItem hands the record and the entry to the panel's Show.
 */
#include "game/shop/skins/ShopManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "game/shop/skins/BuyItemPanel.h"

namespace game {

engine::Ref<ShopManager> ShopManager::instance;

namespace {
// Drops the static reference at a run reset, so that it does not carry over into the next run.
[[maybe_unused]] const bool kReset = (engine::RegisterRunReset([] { ShopManager::instance.Reset(); }), true);
}

ENGINE_REGISTER_COMPONENT(ShopManager) {
    t.Field("buyMenu", &ShopManager::buyMenu);
}

void ShopManager::Awake() {
    instance = this;
}

void ShopManager::BuyItem(const SlotPtr& slot, engine::Entity* item) {
    // Looked up at each call, which covers both an unset buyMenu and one without the panel
    // component.
    auto* panel = buyMenu ? buyMenu->GetComponent<BuyItemPanel>() : nullptr;
    if (!panel) {
        engine::Log::Error(GetEntity().Path() + ": buyMenu carries no BuyItemPanel");
        return;
    }
    panel->Show(slot, item);
}

}  // namespace game
