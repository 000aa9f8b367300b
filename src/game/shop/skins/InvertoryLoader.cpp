/*
 * Places a copy of the first template in the inventory grid when the component starts; further
 * entries of the list are not used.
 */
#include "game/shop/skins/InvertoryLoader.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(InvertoryLoader) {
    t.Field("items", &InvertoryLoader::items).Field("inventoryGrid", &InvertoryLoader::inventoryGrid);
}

void InvertoryLoader::Start() {
    LoadItems();
}

void InvertoryLoader::LoadItems() {
    // Tests for an empty list first, since front() on an empty vector is undefined.
    if (items.empty() || !items.front()) {
        engine::Log::Error(GetEntity().Path() + ": InvertoryLoader has no avatar entry in items");
        return;
    }
    GetWorld().Instantiate(*items.front(), inventoryGrid.Get());
}

}  // namespace game
