#pragma once
// A background skin's entry: owned or not, it has no buy button.
#include "game/shop/skins/SkinItem.h"

namespace game {

class BackgroundItem : public SkinItem {
  public:
  protected:
    SlotPtr MakeSlot() override;
};

}  // namespace game
