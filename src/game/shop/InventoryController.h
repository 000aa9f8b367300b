#pragma once
// The inventory: the items the player owns, one item type (one tab) at a time, and their
// equipping. One blade and one avatar are equipped at a time; a background is chosen per
// chapter and level on a grid of toggles. The choices are kept in the stored list
// "EquipItems" and announced through OnItemEquipDetailsUpdated, which the level display
// follows. It lives in the persistent container, so it survives scene loads.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "game/shop/ItemCatalog.h"

namespace engine {
class Text;
}

namespace game {

class EquipItemData;
class SelectableData;
struct SelectableItem;

// Whether a stored "EquipItems" entry covers this chapter and level: an entry stands for every
// pair of one of its chapters with one of its levels.
bool HoldsLevel(const SelectableItem& entry, int32_t chapter, int32_t level);

class InventoryController : public engine::Component {
  public:
    engine::Ref<engine::Entity> itemContainer;  // parent of the rows
    std::shared_ptr<const engine::Template> equipItemPrefab;
    engine::Ref<engine::Entity> inventoryCanvas;
    engine::Ref<engine::Entity> inventoryPanel;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> xpText;
    engine::Ref<engine::Text> pointText;
    std::shared_ptr<const engine::Template> selectableDataPrefab;
    engine::Ref<engine::Entity> selectableDataContainer;  // parent of the grid cells
    engine::Ref<engine::Entity> selectableDataPanel;
    std::shared_ptr<ItemCatalog> itemCatalog;

    // Raised after a blade or an avatar is equipped and after the background grid is saved,
    // each time once "EquipItems" has been written. One notification for the whole run.
    static inline engine::Signal<> OnItemEquipDetailsUpdated;

    void Start() override;

    // Rebuilds the rows of the current tab, refreshes the balances, marks the equipped rows and
    // shows the inventory. The time scale is left alone.
    void OpenInventory();
    void Open() { OpenInventory(); }
    // Hides the inventory (not the grid) and sets the time scale back to 1.
    void CloseInventory();
    // An equip press on a row. A blade or an avatar is stored at once; a background opens its grid.
    void EquipItem(const ItemRef& item, EquipItemData& equipItemData);
    // Builds and shows the chapter-and-level grid for a background.
    void ShowSelectableData(const ItemRef& item);
    // The grid's save button: stores the grid's choices and hides it.
    void SaveChangesForSelectable();
    void SetItemTab(ItemType itemType) { _itemType = itemType; }

    ItemType CurrentDisplayedItemType() const { return _itemType; }
    const std::vector<engine::Ref<EquipItemData>>& Rows() const { return _equipItemDataList; }
    const std::vector<engine::Ref<SelectableData>>& Cells() const { return _selectableDataList; }

  private:
    ENGINE_REFLECT_FRIEND(InventoryController);

    std::vector<ItemRef> FilterItem() const;
    void SetupItemEquipDetails();
    void UpdateUiText();

    std::vector<ItemRef> _items;
    std::vector<engine::Ref<EquipItemData>> _equipItemDataList;
    std::vector<engine::Ref<SelectableData>> _selectableDataList;
    ItemType _itemType = ItemType::Blade;
    int32_t _totalChapters = 0;
    int32_t _totalLevelsPerChapter = 0;
};

}  // namespace game
