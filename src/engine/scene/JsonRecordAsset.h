#pragma once
// Designer data files ("asset:data/items.json"): a whole JSON file read as one record of a
// designer type, loaded once and shared by every field that names it.
//
//   struct ItemCatalog {
//       static constexpr const char* AssetKind = "item catalogue";
//       int totalChapters = 3;
//       std::vector<Item> items;
//       static void Reflect(RecordBuilder<ItemCatalog>& r) { r.Field("totalChapters", ...)...; }
//   };
//   engine::RegisterJsonRecordAsset<ItemCatalog>();   // once, from a static initialiser
//
// Every error is logged as "<file>: <json path>: <message>" and the asset is not loaded.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Assets.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

template <class T>
concept DesignerRecord = AssetType<T> && Reflectable<T> && std::is_default_constructible_v<T>;

namespace detail {
// Reads the file at `fullPath` and hands its JSON to `read` with a context that logs errors
// with the file's content-relative name; false (with `error` set) when anything failed.
bool ReadRecordFile(const std::string& fullPath, std::string& error,
                    const std::function<bool(const Json&, LoadContext&)>& read);
// "<content dir>/data/x.json" is "data/x.json".
std::string ContentRelative(const std::string& fullPath);
}  // namespace detail

// Registers the Assets loader for T. `afterLoad` runs on each record once it is read (the
// designer-time checks of the type), with the file's content-relative name for its messages.
template <DesignerRecord T>
void RegisterJsonRecordAsset(std::function<void(T&, const std::string& file)> afterLoad = {}) {
    Assets::RegisterLoader<T>(
        [afterLoad](const std::string& fullPath, std::string& error) -> std::shared_ptr<T> {
            auto record = std::make_shared<T>();
            bool ok = detail::ReadRecordFile(fullPath, error, [&](const Json& j, LoadContext& ctx) {
                return FieldCodec<T>::Read(j, *record, ctx, "");
            });
            if (!ok) return nullptr;
            if (afterLoad) afterLoad(*record, detail::ContentRelative(fullPath));
            return record;
        });
}

}  // namespace engine
