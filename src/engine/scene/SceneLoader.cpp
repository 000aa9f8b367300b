/*
 * Reads build.json into the World's list of scenes and a table of named collision layers, and runs
 * the check of the whole content. LoadBuildList keeps going after a bad entry so that one run logs
 * as many errors as it can, and hands over its results only when there were none, so a refused
 * file changes neither the scenes nor the layers. The table lives in one shared state with its
 * listeners, which SetContentLayers calls after replacing it. CheckContent works on the scenes the
 * World already holds, so LoadBuildList has to come first.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneFile.h"

namespace engine {

namespace {
constexpr int LayerCount = 32;
const char* const BuildFile = "build.json";

struct LayerState {
    LayerTable table;
    std::vector<std::function<void(const LayerTable&)>> listeners;
};
// A local static is built on first use, so a listener can be added during the static
// initialisation of another source file, whatever order the files are initialised in.
LayerState& Layers() {
    static LayerState s;
    return s;
}

// Runs during static initialisation. The run reset empties the table only: the listeners stay
// registered and aren't called for it.
const bool registered = [] {
    RegisterRunReset([] { Layers().table = {}; });
    SetContentHooks({&LoadBuildList, &CheckContent});
    return true;
}();

// "scenes/Level1-1.json" is the scene "Level1-1".
std::string SceneName(const std::string& file) {
    // Without a '/', rfind gives npos and npos + 1 wraps to 0, so "Boot.json" is taken whole and
    // then loses its last 5 characters. The caller must have checked that the file ends in
    // ".json".
    std::string name = file.substr(file.rfind('/') + 1);
    return name.substr(0, name.size() - 5);
}

bool ReadLayers(const Json& j, LayerTable& table) {
    bool ok = true;
    if (!j.is_object()) {
        LogContentError(BuildFile, "/layers", "expected an object of layer names to numbers");
        return false;
    }
    std::set<int> used;
    for (auto& [name, v] : j.items()) {
        int layer = -1;
        if (!FieldCodec<int>::ReadValue(v, layer) || layer < 0 || layer >= LayerCount) {
            LogContentError(BuildFile, "/layers/" + name,
                            "a layer is a number from 0 to 31, found " + v.dump());
            ok = false;
        } else if (name.empty() || name == "*") {
            LogContentError(BuildFile, "/layers/" + name, "'" + name + "' can't name a layer");
            // A number counts as used only once its name is accepted: with "*" and "Player" both
            // at 3, the one error is about "*".
            ok = false;
        } else if (!used.insert(layer).second) {
            LogContentError(BuildFile, "/layers/" + name,
                            "layer " + std::to_string(layer) + " is named twice");
            ok = false;
        } else {
            table.names.emplace_back(name, layer);
        }
    }
    return ok;
}

bool ReadIgnored(const Json& j, LayerTable& table) {
    if (!j.is_array()) {
        LogContentError(BuildFile, "/collisionIgnore", "expected a list of layer pairs");
        return false;
    }
    bool ok = true;
    std::set<std::pair<int, int>> pairs;
    for (size_t i = 0; i < j.size(); ++i) {
        std::string path = "/collisionIgnore/" + std::to_string(i);
        const Json& pair = j[i];
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
            LogContentError(BuildFile, path, "expected a pair of layer names, found " + pair.dump());
            ok = false;
            continue;
        }
        std::vector<int> sides[2];
        for (int s = 0; s < 2; ++s) {
            std::string name = pair[s].get<std::string>();
            // With Player at 8, ["Player", "*"] gives 32 pairs, from (0, 8) through (8, 8) to (8,
            // 31).
            if (name == "*") {
                for (int l = 0; l < LayerCount; ++l) sides[s].push_back(l);
            } else if (int l = table.Find(name); l >= 0) {
                sides[s].push_back(l);
            } else {
                LogContentError(BuildFile, path + "/" + std::to_string(s), "unknown layer '" + name + "'");
                ok = false;
            }
        }
        // Putting the smaller layer first makes (9, 8) and (8, 9) one entry of the set. A side
        // with an unknown name is empty, so it adds no pairs.
        for (int a : sides[0])
            for (int b : sides[1]) pairs.insert({std::min(a, b), std::max(a, b)});
    }
    table.ignored.assign(pairs.begin(), pairs.end());
    return ok;
}

}  // namespace

int LayerTable::Find(std::string_view name) const {
    for (auto& [n, layer] : names)
        if (n == name) return layer;
    return -1;
}

const LayerTable& ContentLayers() {
    return Layers().table;
}

void SetContentLayers(LayerTable table) {
    Layers().table = std::move(table);
    for (auto& l : Layers().listeners) l(Layers().table);
}

void AddContentLayersListener(std::function<void(const LayerTable&)> listener) {
    Layers().listeners.push_back(std::move(listener));
}

bool LoadBuildList(World& world) {
    // Comes before the read, which looks for build.json in this folder. It stays set even when the
    // list is refused.
    Assets::SetContentDir(world.GetOptions().contentDir);
    auto dom = ReadContentJson(BuildFile);
    if (!dom) return false;
    const Json& j = *dom;
    if (!j.is_object()) {
        LogContentError(BuildFile, "", "expected an object with \"scenes\"");
        return false;
    }
    bool ok = true;
    for (auto& [key, v] : j.items())
        if (key != "scenes" && key != "layers" && key != "collisionIgnore") {
            LogContentError(BuildFile, "/" + key,
                            "unknown key '" + key + "' (scenes, layers, collisionIgnore)");
            ok = false;
        }

    std::vector<SceneEntry> scenes;
    auto list = j.find("scenes");
    if (list == j.end() || !list->is_array() || list->empty()) {
        LogContentError(BuildFile, "/scenes", "expected a list of scene files");
        ok = false;
    } else {
        std::set<std::string> names;
        for (size_t i = 0; i < list->size(); ++i) {
            std::string path = "/scenes/" + std::to_string(i);
            const Json& entry = (*list)[i];
            std::string file = entry.is_string() ? entry.get<std::string>() : std::string();
            // An entry that isn't a string has become "" and fails the ".json" test, so it gets
            // this same error.
            if (!IsContentRelativePath(file) || !file.ends_with(".json") || file.ends_with("/.json")) {
                LogContentError(BuildFile, path,
                                "expected a scene file inside the content folder, found " + entry.dump());
                ok = false;
                continue;
            }
            std::string name = SceneName(file);
            // The folder is not part of a scene's name: "scenes/A.json" and "extra/A.json" are
            // both "A", and the second is refused.
            if (!names.insert(name).second) {
                LogContentError(BuildFile, path, "a second scene named '" + name + "'");
                ok = false;
                continue;
            }
            scenes.push_back({name, std::make_shared<JsonSceneSource>(file)});
        }
    }

    LayerTable table;
    // The reader stands left of && so that it runs, and logs, even when something failed earlier.
    // Layers come before collisionIgnore, whose names are looked up in this table.
    if (auto layers = j.find("layers"); layers != j.end()) ok = ReadLayers(*layers, table) && ok;
    if (auto ignore = j.find("collisionIgnore"); ignore != j.end()) ok = ReadIgnored(*ignore, table) && ok;
    if (!ok) return false;
    SetContentLayers(std::move(table));
    world.SetBuildList(std::move(scenes));
    return true;
}

int CheckContent(World& world) {
    // The result is the growth of the log's error count, so Prepare's return value isn't needed
    // and a scene that fails doesn't stop the others.
    int before = Log::ErrorCount();
    for (auto& entry : world.BuildList())
        if (entry.source) entry.source->Prepare();

    namespace fs = std::filesystem;
    fs::path dir = fs::path(Assets::ContentDir()) / "templates";
    std::vector<std::string> names;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) {
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
            // "templates/enemies/Bat.json" becomes "enemies/Bat", with '/' on every platform. The
            // names are sorted below because a directory is walked in no specified order.
            std::string name = fs::relative(it->path(), dir, ec).replace_extension().generic_string();
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    for (auto& name : names) {
        std::string why;
        LoadTemplate(name, why);  // its errors are logged as it loads
    }
    // Pictures are decoded when first drawn and sounds when first played; a check decodes every
    // one the content names.
    Assets::ForEachCached<Sprite>([](Sprite& picture) { picture.Surface(); });
    // These two passes come last because they visit only what is cached, which loading the scenes
    // and templates fills.
    Assets::ForEachCached<AudioClip>([](AudioClip& sound) { sound.Native(); });
    return Log::ErrorCount() - before;
}

}  // namespace engine
