#pragma once
// A bomb skin's entry, with a buy button. An owned bomb leaves the grid on its first frame.
#include "game/shop/skins/SkinItem.h"

namespace game {

class BombItem : public SkinItem {
  public:
    Picture bomb;  // the bomb's picture: the entry's own picture

    void Start() override;

  protected:
    SlotPtr MakeSlot() override;
};

}  // namespace game
