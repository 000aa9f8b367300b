/*
 * Builds the inventory screen from the item catalogue and the saved record, and writes equip
 * choices back to that record. Opening it makes a row for each owned item of the current type and
 * then marks the equipped ones. A row's button leads to EquipItem, which saves at once for most
 * types but opens a grid of chapters and levels for a background; SaveChangesForSelectable stores
 * that grid. Both saving paths raise OnItemEquipDetailsUpdated after writing. Start must run
 * before the first opening, since it supplies the items and the grid's size.
 */
#include "game/shop/InventoryController.h"

#include <algorithm>
#include <string>

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/save/SaveData.h"
#include "game/shop/EquipItemData.h"
#include "game/shop/SelectableData.h"
#include "game/shop/ShopUi.h"

namespace game {

ENGINE_REGISTER_COMPONENT(InventoryController) {
    t.Field("itemContainer", &InventoryController::itemContainer);
    t.Field("equipItemPrefab", &InventoryController::equipItemPrefab);
    t.Field("inventoryCanvas", &InventoryController::inventoryCanvas);
    t.Field("inventoryPanel", &InventoryController::inventoryPanel);
    t.Field("coinText", &InventoryController::coinText);
    t.Field("xpText", &InventoryController::xpText);
    t.Field("pointText", &InventoryController::pointText);
    t.Field("selectableDataPrefab", &InventoryController::selectableDataPrefab);
    t.Field("selectableDataContainer", &InventoryController::selectableDataContainer);
    t.Field("selectableDataPanel", &InventoryController::selectableDataPanel);
    t.Field("itemCatalog", &InventoryController::itemCatalog);
    t.Action("OpenInventory", &InventoryController::OpenInventory);
    t.Action("CloseInventory", &InventoryController::CloseInventory);
    t.Action("SaveChangesForSelectable", &InventoryController::SaveChangesForSelectable);
    t.Action("SetItemTab", &InventoryController::SetItemTab);
}

namespace {
// The event is shared by the whole class, so its handlers are cleared on a run reset rather than
// with any one controller. The comma expression performs the registration while this constant is
// being initialised.
[[maybe_unused]] const bool kReset =
    (engine::RegisterRunReset([] { InventoryController::OnItemEquipDetailsUpdated.Clear(); }), true);

// The first entry, in stored order, for which `match` holds.
template <class Match>
SelectableItem* FirstEntry(std::vector<SelectableItem>& list, Match match) {
    auto it = std::find_if(list.begin(), list.end(), match);
    // The pointer leads into the list itself, so edits through it change the list, and it is valid
    // only until the list grows.
    return it == list.end() ? nullptr : &*it;
}
}  // namespace

bool HoldsLevel(const SelectableItem& entry, int32_t chapter, int32_t level) {
    // Chapters and levels are two separate sets, so an entry covers every pairing of them:
    // chapters 1 and 2 with levels 3 and 4 make four cells.
    return entry.chapterNo.Contains(chapter) && entry.levelNo.Contains(level);
}

void InventoryController::Start() {
    _items = ItemCatalog::References(itemCatalog);
    // Without a catalogue both totals are 0, so the background grid has no cells.
    _totalChapters = itemCatalog ? itemCatalog->totalChapters : 0;
    _totalLevelsPerChapter = itemCatalog ? itemCatalog->totalLevelsPerChapter : 0;
}

void InventoryController::OpenInventory() {
    shop_ui::DestroyAllChildren(itemContainer.Get());
    // The list is emptied together with the container, so it keeps no references to rows of the
    // previous opening.
    _equipItemDataList.clear();
    for (const ItemRef& item : FilterItem()) {
        auto* row = shop_ui::MakeRow<EquipItemData>(GetWorld(), equipItemPrefab, itemContainer.Get(),
                                                    "inventory row");
        if (!row) continue;
        _equipItemDataList.emplace_back(row);
        row->Init(this, item);
    }
    UpdateUiText();
    // Runs after every row's Init, which would otherwise put the unequipped caption back.
    SetupItemEquipDetails();
    if (inventoryCanvas) inventoryCanvas->SetActive(true);
    if (inventoryPanel) inventoryPanel->SetActive(true);
}

void InventoryController::CloseInventory() {
    if (inventoryCanvas) inventoryCanvas->SetActive(false);
    if (inventoryPanel) inventoryPanel->SetActive(false);
    // Closing sets normal speed whatever the scale was before; opening doesn't touch it.
    engine::Time::SetTimeScale(1);
}

std::vector<ItemRef> InventoryController::FilterItem() const {
    const std::vector<std::string> bought = SaveData::LoadBoughtItemsId();
    std::vector<ItemRef> out;
    // Walking the catalogue rather than the bought ids gives the rows the catalogue's order and
    // skips recorded ids it no longer has.
    for (const ItemRef& item : _items) {
        if (item->itemType != _itemType) continue;
        const bool recorded = std::find(bought.begin(), bought.end(), item->itemId) != bought.end();
        // Durable items that are not for sale are owned from the start.
        if (recorded || (item->IsDurable() && !item->IsForSale())) out.push_back(item);
    }
    return out;
}

void InventoryController::SetupItemEquipDetails() {
    const std::vector<SelectableItem> equipped = SaveData::LoadEquippedItems();
    for (const auto& row : _equipItemDataList) {
        if (!row || !row->Item()) continue;
        const bool listed = std::any_of(equipped.begin(), equipped.end(), [&](const SelectableItem& e) {
            return e.itemId == row->Item()->itemId;
        });
        if (listed) row->Equip();
    }
}

void InventoryController::UpdateUiText() {
    if (coinText) coinText->SetText("Coin: " + engine::text::IntToText(SaveData::SavedCoin()));
    if (xpText) xpText->SetText("XP: " + engine::text::IntToText(SaveData::SavedXp()));
    if (pointText) pointText->SetText("Point: " + engine::text::IntToText(SaveData::SavedPoints()));
}

void InventoryController::EquipItem(const ItemRef& item, EquipItemData& equipItemData) {
    if (!item) return;
    // Collected from the whole catalogue rather than from the rows, so an equipped item of this
    // type is released even if it has no row on screen.
    std::vector<std::string> sameType;
    for (const ItemRef& other : _items)
        if (other->itemType == item->itemType) sameType.push_back(other->itemId);

    // Clearing comes before marking, so pressing the button of a row that is already equipped
    // leaves it marked.
    for (const auto& row : _equipItemDataList)
        if (row && row->IsEquipped() && row->Item() && row->Item()->itemType == item->itemType)
            row->UnEquip();
    equipItemData.Equip();

    // A background isn't saved at this point: it is assigned to single levels, so the choice is
    // stored only when the grid is confirmed.
    if (item->itemType == ItemType::Background) {
        equipItemData.ShowSelectableData();
        return;
    }
    // The list of ids includes the chosen item, so this must come before the save that equips it.
    SaveData::SaveItemsAsUnEquipped(sameType);
    SelectableItem entry;
    entry.itemId = item->itemId;
    entry.isEquipped = true;
    entry.isSelectable = false;
    SaveData::SaveItemAsEquipped(entry);
    // Raised after both saves, so that a listener reading the record finds the new choice.
    OnItemEquipDetailsUpdated.Raise();
}

void InventoryController::ShowSelectableData(const ItemRef& item) {
    shop_ui::DestroyAllChildren(selectableDataContainer.Get());
    _selectableDataList.clear();
    // A null item still clears the old grid but doesn't open the panel.
    if (!item) return;
    std::vector<SelectableItem> stored = SaveData::LoadEquippedItems();
    // Numbering starts at 1, and cells are made chapter by chapter: 2 chapters of 3 levels give
    // 1-1, 1-2, 1-3, 2-1, 2-2, 2-3.
    for (int32_t c = 1; c <= _totalChapters; ++c) {
        for (int32_t l = 1; l <= _totalLevelsPerChapter; ++l) {
            auto* cell = shop_ui::MakeRow<SelectableData>(
                GetWorld(), selectableDataPrefab, selectableDataContainer.Get(), "background grid cell");
            if (!cell) continue;
            const SelectableItem* entry = FirstEntry(stored, [&](const SelectableItem& e) {
                return e.itemId == item->itemId && HoldsLevel(e, c, l);
            });
            // A cell starts selected only if this background has an entry that covers it and that
            // entry is equipped.
            cell->Init(item, c, l, entry && entry->isEquipped);
            _selectableDataList.emplace_back(cell);
        }
    }
    if (selectableDataPanel) selectableDataPanel->SetActive(true);
}

// Works on one loaded copy of the list in three passes and saves it once. If another background
// has chapter 1 with levels 2 and 3, choosing 1-2 here leaves it level 3, then gives chapter 1 and
// level 2 to the grid's background. Release must come before Claim, or it could take back a cell
// just given.
void InventoryController::SaveChangesForSelectable() {
    std::vector<SelectableData*> on, off;
    for (const auto& cell : _selectableDataList) {
        if (!cell || !cell->Item()) continue;
        (cell->IsSelected() ? on : off).push_back(cell.Get());
    }
    std::vector<SelectableItem> list = SaveData::LoadEquippedItems();

    // Release: a chosen cell is taken from whichever background held it.
    for (SelectableData* cell : on)
        if (SelectableItem* e = FirstEntry(list, [&](const SelectableItem& x) {
                return HoldsLevel(x, cell->ChapterNo(), cell->LevelNo());
            }))
            e->levelNo.Remove(cell->LevelNo());

    // Claim: the grid's background gets the chosen cells.
    for (SelectableData* cell : on) {
        const std::string& id = cell->Item()->itemId;
        // Looked up again for every cell, because adding an entry can move the others in memory.
        // It also lets the second chosen cell find the entry made for the first, so a background
        // gets one new entry at most.
        SelectableItem* e = FirstEntry(list, [&](const SelectableItem& x) { return x.itemId == id; });
        if (e && HoldsLevel(*e, cell->ChapterNo(), cell->LevelNo())) {
            e->isEquipped = true;
        } else if (e) {
            e->chapterNo.Add(cell->ChapterNo());
            e->levelNo.Add(cell->LevelNo());
        } else {
            SelectableItem added;
            added.itemId = id;
            added.chapterNo.Add(cell->ChapterNo());
            added.levelNo.Add(cell->LevelNo());
            added.isEquipped = true;
            added.isSelectable = true;
            list.push_back(std::move(added));
        }
    }

    // Drop: the cells left off lose the grid's background.
    for (SelectableData* cell : off) {
        const std::string& id = cell->Item()->itemId;
        // The id is part of the match, so a cell left off doesn't affect other backgrounds that
        // cover it.
        if (SelectableItem* e = FirstEntry(list, [&](const SelectableItem& x) {
                return x.itemId == id && HoldsLevel(x, cell->ChapterNo(), cell->LevelNo());
            }))
            e->levelNo.Remove(cell->LevelNo());
    }

    // Saved before the event below, so that listeners read the finished assignment.
    SaveData::SaveItemsAsEquipped(list);
    if (selectableDataPanel) selectableDataPanel->SetActive(false);
    OnItemEquipDetailsUpdated.Raise();
}

}  // namespace game
