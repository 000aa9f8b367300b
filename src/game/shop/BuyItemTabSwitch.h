#pragma once
// A tab button of the shop: opens the shop on its item type and marks itself cyan among its
// sibling tabs (the others white). A tab shown with the shop marks itself if its type is the
// one the shop shows.
#include "engine/core/Component.h"
#include "game/shop/Item.h"

namespace game {

class BuyItemTabSwitch : public engine::Component {
  public:
    ItemType itemType = ItemType::Blade;

    void OnEnable() override;
    void SwitchTab();
    void TabHighlight();
};

}  // namespace game
