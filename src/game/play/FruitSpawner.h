#pragma once
// Throws groups of eight fruit and bombs into the play field, a group every 6 seconds, and with
// every other group on average one extra bomb.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace game {

class FruitSpawner : public engine::Component {
  public:
    std::vector<std::shared_ptr<const engine::Template>> fruitsToSpawn;
    std::shared_ptr<const engine::Template> bomb;
    float maxX = 0;  // launches start at a world x in [-maxX, maxX]

    void Start() override;
    // Adds a repeating group schedule: first group 1 second later, then every 6 seconds.
    void StartSpawning();
    // Starts one group now; one time in two an extra bomb leaves with its first launch.
    void SpawnFruitGroups();
    // Cancels every group schedule and stops the groups under way (objects in flight fly on).
    void StopSapwning();

  private:
    engine::Routine SpawnFruit();
    void SpawnBomb();
};

}  // namespace game
