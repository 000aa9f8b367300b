#pragma once
// A tab button of the inventory: opens the inventory on its item type and marks itself cyan
// among its sibling tabs (the others white); shown with the inventory, it marks itself if its
// type is the one the inventory shows.
#include "engine/core/Component.h"
#include "game/shop/Item.h"

namespace game {

class EquipItemTabSwitch : public engine::Component {
  public:
    ItemType itemType = ItemType::Blade;

    void OnEnable() override;
    void SwitchTab();
    void TabHighlight();
};

}  // namespace game
