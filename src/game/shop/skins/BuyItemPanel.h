#pragma once
// The skin shop's purchase panel: shows the offered skin's picture and price and, on Accept,
// pays it from the second coin balance. Short of money, it shows its error message for 2 scaled
// seconds and stays open.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "game/shop/skins/Slot.h"

namespace game {

class BuyItemPanel : public engine::Component {
  public:
    static constexpr float kErrorSeconds = 2;

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Entity> price;  // carries the price label
    SlotPtr curSlot;
    engine::Ref<engine::Entity> item;
    engine::Ref<engine::Entity> errorMsg;

    void Start() override;
    void Show(const SlotPtr& slot, engine::Entity* _item);
    void Accept();
    void Cancel();

  private:
    engine::Routine ErrorMsg();
};

}  // namespace game
