#pragma once
// What the four skin-shop entries share: their designer values, and the record each builds when
// it is created from its title label, picture, price, free flag and place in the shop's grid.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Registry.h"
#include "game/shop/skins/Slot.h"

namespace game {

class SkinItem : public engine::Component {
  public:
    int32_t price = 0;
    bool isUnlockedAtStart = false;
    engine::Ref<engine::Entity> titleText;
    engine::Ref<engine::Entity> priceText;
    engine::Ref<engine::Entity> imageField;
    engine::Ref<engine::Entity> shopGrid;

    std::string title;
    int32_t id = 0;
    Picture logo;
    SlotPtr slot;

    void Awake() override;
    // The buy button's action: offers this entry's skin in the purchase panel.
    void BuyItem();

  protected:
    virtual SlotPtr MakeSlot() = 0;
};

// The designer fields of every entry, for the kinds' registrations.
template <class T>
void ReflectSkinItem(engine::TypeBuilder<T>& t) {
    t.Field("price", static_cast<int32_t T::*>(&T::price))
        .Field("isUnlockedAtStart", static_cast<bool T::*>(&T::isUnlockedAtStart))
        .Field("titleText", static_cast<engine::Ref<engine::Entity> T::*>(&T::titleText))
        .Field("priceText", static_cast<engine::Ref<engine::Entity> T::*>(&T::priceText))
        .Field("imageField", static_cast<engine::Ref<engine::Entity> T::*>(&T::imageField))
        .Field("shopGrid", static_cast<engine::Ref<engine::Entity> T::*>(&T::shopGrid));
}

}  // namespace game
