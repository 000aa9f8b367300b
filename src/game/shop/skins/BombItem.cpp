#include "game/shop/skins/BombItem.h"

#include "engine/core/World.h"
#include "game/shop/skins/SkinsManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(BombItem) {
    ReflectSkinItem(t);
    t.Action("BuyItem", &BombItem::BuyItem);
}

SlotPtr BombItem::MakeSlot() {
    bomb = logo;
    return std::make_shared<BombSlot>(id, title, logo, price, bomb, isUnlockedAtStart);
}

void BombItem::Start() {
    // By number: a record that another copy of the grid built counts as well.
    if (SkinsManager::OwnsId(id)) engine::Destroy(&GetEntity());
}

}  // namespace game
