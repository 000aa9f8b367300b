#pragma once
// Throws groups of eight fruit, no bombs, a group every 6 seconds (the timer mode's launcher).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace game {

class MinFtSpawn : public engine::Component {
  public:
    std::vector<std::shared_ptr<const engine::Template>> fruitsToSpawn;
    float maxX = 0;

    void Start() override;
    void StartSpawning();
    void SpawnFruitGroups();
    void StopSapwning();

  private:
    engine::Routine SpawnFruit();
};

}  // namespace game
