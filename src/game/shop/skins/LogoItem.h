#pragma once
// A logo skin's entry: hidden from its creation, yet its record is built and registered.
#include "game/shop/skins/SkinItem.h"

namespace game {

class LogoItem : public SkinItem {
  public:
    void Awake() override;

  protected:
    SlotPtr MakeSlot() override;
};

}  // namespace game
