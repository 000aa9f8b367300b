#pragma once
// A line skin's entry: a blade-trail colour, with a buy button.
#include "game/shop/skins/SkinItem.h"

namespace game {

class LineItem : public SkinItem {
  public:
    engine::Gradient gradient;

    // An owned line is not offered again: its buy button is hidden (paying twice buys nothing).
    void Start() override;

  protected:
    SlotPtr MakeSlot() override;
};

}  // namespace game
