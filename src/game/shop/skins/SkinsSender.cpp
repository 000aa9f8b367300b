#include "game/shop/skins/SkinsSender.h"

#include <stdexcept>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "game/shop/skins/BackgroundItem.h"
#include "game/shop/skins/BombItem.h"
#include "game/shop/skins/LineItem.h"
#include "game/shop/skins/LogoItem.h"
#include "game/shop/skins/SkinsManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(SkinsSender) {
    t.Field("grid", &SkinsSender::grid);
}

namespace {

// The record of the first entry kind the child carries, bombs first.
SlotPtr EntryRecord(const engine::Entity& child) {
    if (auto* e = child.GetComponent<BombItem>()) return e->slot;
    if (auto* e = child.GetComponent<LineItem>()) return e->slot;
    if (auto* e = child.GetComponent<BackgroundItem>()) return e->slot;
    if (auto* e = child.GetComponent<LogoItem>()) return e->slot;
    return nullptr;
}

}  // namespace

void SkinsSender::Start() {
    if (SkinsManager::isShopLoaded) return;
    // Set first: a failed fill below is not tried again in this run.
    SkinsManager::isShopLoaded = true;
    std::vector<SlotPtr> records;
    if (engine::Entity* g = grid.Get())
        for (size_t i = 0; i < g->ChildCount(); ++i)
            if (SlotPtr record = EntryRecord(*g->Child(i))) records.push_back(record);
    if (!SkinsManager::instance)
        throw std::runtime_error("no SkinsManager in the scene to register the skins");
    SkinsManager::instance->FillSkins(records);
    GetWorld().LoadScene(kMenuScene);
}

}  // namespace game
