#pragma once
// The build list (content/build.json): the scenes by build index, the named collision layers
// and the layer pairs that never touch. Registered as the App's content hooks, so the game
// reads it at start and `--check-content` checks every scene and template.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class World;

struct LayerTable {
    std::vector<std::pair<std::string, int>> names;  // in file order
    // Layer pairs (a <= b) that never touch; "*" is spelled out as every layer 0..31.
    std::vector<std::pair<int, int>> ignored;

    // The layer of a name, or -1.
    int Find(std::string_view name) const;
};

// The layers of the last build list read (empty before, and after a new run).
const LayerTable& ContentLayers();
// Replaces the table and tells every listener (the physics module applies it).
void SetContentLayers(LayerTable table);
// Called with each table the build list gives.
void AddContentLayersListener(std::function<void(const LayerTable&)> listener);

// Reads <options.contentDir>/build.json into the world's build list (JsonSceneSource per
// scene), makes that folder the content folder and sets the layers. Logs every error and
// returns false when the list can't be used.
bool LoadBuildList(World& world);

// Checks every scene of the build list and every template under templates/, logging every
// error; returns the number of errors.
int CheckContent(World& world);

}  // namespace engine
