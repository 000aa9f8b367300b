/*
 * Registers the catalogue as a loadable JSON asset, maps its fields, checks its ids and hands out
 * references to its items.
 */
#include "game/shop/ItemCatalog.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/JsonRecordAsset.h"
#include "engine/scene/SceneFile.h"

namespace game {

namespace {
// The comma expression exists to run the registration during static initialisation; its value is
// just true. The callback passes the file name on, so load errors can point at the entry.
[[maybe_unused]] const bool kRegistered =
    (engine::RegisterJsonRecordAsset<ItemCatalog>([](ItemCatalog& catalog, const std::string& file) { catalog.ValidateAll(file); }), true);

// The index of every entry whose itemId an earlier entry has already, in catalogue order.
std::vector<size_t> RepeatedIds(const std::vector<Item>& items) {
    std::set<std::string> seen;
    std::vector<size_t> repeats;
    // insert reports false for an id already in the set. Ids A, B, A, A give indices 2 and 3; the
    // first A isn't listed.
    for (size_t i = 0; i < items.size(); ++i)
        if (!seen.insert(items[i].itemId).second) repeats.push_back(i);
    return repeats;
}
}  // namespace

bool ItemCatalog::ValidateInput() const {
    return RepeatedIds(items).empty();
}

void ItemCatalog::ValidateAll(const std::string& file) {
    for (auto& item : items) item.Validate();
    // Repeats are logged but stay in the catalogue, so code that looks items up by id can still
    // meet two matches.
    for (size_t i : RepeatedIds(items)) {
        const std::string message = "Item Id must be unique for each item. (item \"" + items[i].itemId + "\")";
        if (file.empty())
            engine::Log::Error(message);
        else
            engine::LogContentError(file, "/items/" + std::to_string(i) + "/itemId", message);
    }
}

std::vector<ItemRef> ItemCatalog::References(const std::shared_ptr<const ItemCatalog>& catalog) {
    std::vector<ItemRef> refs;
    if (!catalog) return refs;
    refs.reserve(catalog->items.size());
    // Shares ownership of the whole catalogue while pointing at one item. The items vector must
    // not grow or shrink while such references exist, or they would dangle.
    for (const auto& item : catalog->items) refs.emplace_back(catalog, &item);
    return refs;
}

void ItemCatalog::Reflect(engine::RecordBuilder<ItemCatalog>& r) {
    r.Field("totalChapters", &ItemCatalog::totalChapters);
    r.Field("totalLevelsPerChapter", &ItemCatalog::totalLevelsPerChapter);
    r.Field("items", &ItemCatalog::items);
}

}  // namespace game
