#pragma once
// The item catalogue, a designer data file ("asset:data/item_catalog.json") shared by the shop,
// the inventory and the level display. Its order is the order of every list they show. The
// catalogue's rules are checked when it is loaded; each fault is logged with the item's id.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/FieldCodec.h"
#include "game/shop/Item.h"

namespace game {

// A reference to one record of a catalogue; it keeps the catalogue alive, so a row or an
// advertisement's completion can hold it however long it needs.
using ItemRef = std::shared_ptr<const Item>;

struct ItemCatalog {
    static constexpr const char* AssetKind = "item catalogue";

    int32_t totalChapters = 0;  // size of the inventory's per-level background grid
    int32_t totalLevelsPerChapter = 0;
    std::vector<Item> items;

    // False when two entries share an itemId.
    bool ValidateInput() const;
    // The checks run on load: every item's Validate, then the unique ids (each repeat logged,
    // naming `file` and the entry when given).
    void ValidateAll(const std::string& file = {});

    // References to every item, in catalogue order.
    static std::vector<ItemRef> References(const std::shared_ptr<const ItemCatalog>& catalog);

    static void Reflect(engine::RecordBuilder<ItemCatalog>& r);
};

}  // namespace game
