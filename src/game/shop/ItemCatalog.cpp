/*
 * Loads the item records, checks them and hands out references to them. The load hook runs
 * ValidateAll, which corrects the items but only logs repeated ids, leaving those entries in the
 * list.
 */
#include "game/shop/ItemCatalog.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/JsonRecordAsset.h"

namespace game {

namespace {
// Registration is a side effect of initialising this constant, so it happens during static
// initialisation without a call from elsewhere; the comma expression just supplies the value true.
[[maybe_unused]] const bool kRegistered =
    (engine::RegisterJsonRecordAsset<ItemCatalog>([](ItemCatalog& catalog) { catalog.ValidateAll(); }), true);

// Every entry whose itemId an earlier entry has already, in catalogue order.
std::vector<const Item*> RepeatedIds(const std::vector<Item>& items) {
    std::set<std::string> seen;
    std::vector<const Item*> repeats;
    // The ids A, B, A, A yield the third and fourth entries; the first A is not a repeat. The
    // pointers lead into items, so they hold only while that vector is unchanged.
    for (const auto& item : items)
        if (!seen.insert(item.itemId).second) repeats.push_back(&item);
    return repeats;
}
}  // namespace

bool ItemCatalog::ValidateInput() const {
    return RepeatedIds(items).empty();
}

void ItemCatalog::ValidateAll() {
    for (auto& item : items) item.Validate();
    for (const Item* repeat : RepeatedIds(items))
        engine::Log::Error("Item Id must be unique for each item. (item \"" + repeat->itemId + "\")");
}

std::vector<ItemRef> ItemCatalog::References(const std::shared_ptr<const ItemCatalog>& catalog) {
    std::vector<ItemRef> refs;
    if (!catalog) return refs;
    refs.reserve(catalog->items.size());
    // Each reference shares ownership of the whole catalogue but points at one element. Growing
    // items afterwards could move the elements and leave these pointers dangling.
    for (const auto& item : catalog->items) refs.emplace_back(catalog, &item);
    return refs;
}

void ItemCatalog::Reflect(engine::RecordBuilder<ItemCatalog>& r) {
    r.Field("totalChapters", &ItemCatalog::totalChapters);
    r.Field("totalLevelsPerChapter", &ItemCatalog::totalLevelsPerChapter);
    r.Field("items", &ItemCatalog::items);
}

}  // namespace game
