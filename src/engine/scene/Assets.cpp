/*
 * Finds an asset by type and path in a cache, or runs the loader registered for that type and
 * keeps the result. All state sits in one object behind S(), without locking, and a type's loader
 * must be registered before its first Get.
 */
#include "engine/scene/Assets.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct State {
    std::map<std::type_index, Assets::Loader> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    std::string contentDir = "content";
};
// Built on first call, so registrations made during static initialisation find it ready whatever
// order the source files initialise in.
State& S() {
    static State s;
    return s;
}
// The initialiser exists for its side effect; a run reset empties the cache but keeps the loaders
// and the content folder.
const bool reset = (RegisterRunReset([] { S().cache.clear(); }), true);
}  // namespace

void Assets::RegisterLoader(std::type_index type, Loader loader) { S().loaders[type] = std::move(loader); }

std::shared_ptr<void> Assets::Get(std::type_index type, const std::string& relativePath, std::string& error) {
    auto& s = S();
    auto key = std::make_pair(type, relativePath);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) {
        error = "no loader for this kind of asset";
        return nullptr;
    }
    // Refuses ".." anywhere, even within a name such as "a..b.png".
    if (relativePath.empty() || relativePath.front() == '/' || relativePath.find("..") != std::string::npos) {
        error = "asset paths are relative to the content folder and stay inside it";
        return nullptr;
    }
    auto asset = loader->second(s.contentDir + "/" + relativePath, error);
    // Failures aren't cached, so the next Get tries the file again.
    if (asset) s.cache[key] = asset;
    return asset;
}

void Assets::ForEachCached(std::type_index type, const std::function<void(const std::shared_ptr<void>&)>& fn) {
    for (auto& [key, asset] : S().cache)
        if (key.first == type) fn(asset);
}

void Assets::SetContentDir(std::string dir) { S().contentDir = std::move(dir); }
const std::string& Assets::ContentDir() { return S().contentDir; }
void Assets::Clear() { S().cache.clear(); }
size_t Assets::CachedCount() { return S().cache.size(); }

void Assets::LogLoadError(const std::string& path, const std::string& error) {
    Log::Error("Asset '" + path + "' couldn't be loaded: " + error);
}

}  // namespace engine
