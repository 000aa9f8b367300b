/*
 * Builds the cells from the owned skins in Awake and keeps them in slots, so that Start can mark
 * the current choices. A tap comes back through SetSelectedSlot, which writes the static choices
 * of SkinsManager or opens the level panel, then repaints. The owned set must be filled before
 * Awake: a skin owned later gets no cell in this instance.
 */
#include "game/shop/skins/InventoryManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/shop/skins/InventoryItem.h"
#include "game/shop/skins/LevelSelecterPanel.h"
#include "game/shop/skins/SkinsManager.h"

namespace game {

engine::Ref<InventoryManager> InventoryManager::instance;

namespace {
// The comma expression registers the reset while statics are initialised; the constant exists to
// make that happen.
[[maybe_unused]] const bool kReset =
    (engine::RegisterRunReset([] { InventoryManager::instance.Reset(); }), true);

// The first cell, in list order, that shows a skin of this number.
InventoryItem* CellOf(const std::vector<engine::Ref<InventoryItem>>& cells, const SlotPtr& chosen) {
    if (!chosen) return nullptr;
    for (const auto& cell : cells)
        if (cell && cell->slot && cell->slot->Id == chosen->Id) return cell.Get();
    return nullptr;
}
}  // namespace

ENGINE_REGISTER_COMPONENT(InventoryManager) {
    t.Field("panel", &InventoryManager::panel)
        .Field("inventoryGrid", &InventoryManager::inventoryGrid)
        .Field("slotTemplate", &InventoryManager::slotTemplate);
}

void InventoryManager::Awake() {
    instance = this;
    if (!slotTemplate) {
        // An error is worth logging when there are skins to show; with none owned, no cell would
        // be made anyway.
        if (!SkinsManager::avaliableSlots.Empty())
            engine::Log::Error(GetEntity().Path() + ": InventoryManager has no slotTemplate; no cells made");
        return;
    }
    for (const auto& skin : SkinsManager::avaliableSlots) {
        engine::Entity& copy = GetWorld().Instantiate(*slotTemplate, inventoryGrid.Get());
        auto* cell = copy.GetComponent<InventoryItem>();
        if (!cell) {
            engine::Log::Error(GetEntity().Path() + ": the slotTemplate carries no InventoryItem");
            // Further copies of the same template would lack the component as well, so the loop
            // ends here.
            return;
        }
        slots.emplace_back(cell);
        cell->SetData(skin);
    }
}

void InventoryManager::Start() {
    UpdateSelectedSlots();
}

// The record's class decides what a tap means. An empty cell fails all four casts and leads to a
// repaint alone.
void InventoryManager::SetSelectedSlot(InventoryItem& item) {
    const SlotPtr& skin = item.slot;
    if (auto line = std::dynamic_pointer_cast<LineSlot>(skin))
        SkinsManager::selectedLine = line;
    else if (auto bomb = std::dynamic_pointer_cast<BombSlot>(skin))
        SkinsManager::selectedBomb = bomb;
    else if (auto background = std::dynamic_pointer_cast<BackgroundSlot>(skin)) {
        if (panel) panel->Activate(background);
    } else if (auto logo = std::dynamic_pointer_cast<LogoSlot>(skin)) {
        if (panel) panel->Activate(logo);
    }
    UpdateSelectedSlots();
}

void InventoryManager::UpdateSelectedSlots() {
    for (const auto& cell : slots)
        if (cell) cell->Unselect();
    if (auto* cell = CellOf(slots, SkinsManager::selectedBomb)) cell->SetSelected();
    if (auto* cell = CellOf(slots, SkinsManager::selectedLine)) cell->SetSelected();
}

}  // namespace game
