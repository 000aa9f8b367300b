/*
 * Shows one owned skin and passes a tap on to InventoryManager with itself as the argument. The
 * manager makes the choice and then repaints its cells through Unselect and SetSelected, so the
 * tint follows the choice and never decides it.
 */
#include "game/shop/skins/InventoryItem.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/shop/skins/InventoryManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(InventoryItem) {
    t.Field("titleText", &InventoryItem::titleText).Field("imageField", &InventoryItem::imageField);
    t.Action("SelectItem", &InventoryItem::SelectItem);
    t.Action("Unselect", &InventoryItem::Unselect);
}

void InventoryItem::SetData(const SlotPtr& _slot) {
    slot = _slot;
    // The null is stored first, so the manager finds no skin in this cell when it looks for the
    // chosen one.
    if (!slot) return;
    if (titleText) titleText->SetText(slot->Title);
    if (imageField) imageField->sprite = slot->ItemLogo;
}

void InventoryItem::SelectItem() {
    if (!InventoryManager::instance) {
        engine::Log::Error(GetEntity().Path() + ": no skin inventory (InventoryManager) in this scene");
        return;
    }
    InventoryManager::instance->SetSelectedSlot(*this);
}

void InventoryItem::SetSelected() {
    if (imageField) imageField->color = kSelectedTint;
}

// Changes the tint and nothing else: the skin stays chosen in SkinsManager.
void InventoryItem::Unselect() {
    if (imageField) imageField->color = engine::Color::White();
}

}  // namespace game
