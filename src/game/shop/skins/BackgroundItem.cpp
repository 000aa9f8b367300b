/*
 * Turns the values gathered by SkinItem::Awake into a BackgroundSlot, whose constructor takes
 * price before picture.
 */
#include "game/shop/skins/BackgroundItem.h"

namespace game {

ENGINE_REGISTER_COMPONENT(BackgroundItem) {
    ReflectSkinItem(t);
}

SlotPtr BackgroundItem::MakeSlot() {
    return std::make_shared<BackgroundSlot>(id, title, price, logo, isUnlockedAtStart);
}

}  // namespace game
