#pragma once
// The skin shop's hub: the entries' buy buttons reach the purchase panel through it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shop/skins/Slot.h"

namespace game {

class ShopManager : public engine::Component {
  public:
    static engine::Ref<ShopManager> instance;
    engine::Ref<engine::Entity> buyMenu;  // carries the BuyItemPanel

    void Awake() override;
    // Offers the skin of the entry `item` in the purchase panel.
    void BuyItem(const SlotPtr& slot, engine::Entity* item);
};

}  // namespace game
