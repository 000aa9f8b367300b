/*
 * Start waits one second and then sets up a repeating schedule, so the first group comes 2 seconds
 * after Start. Each tick starts a routine that throws eight objects half a second apart, which
 * takes 4 seconds and so ends before the next tick 6 seconds later. The names given to Invoke,
 * InvokeRepeating and StartRoutine are the keys by which StopSapwning finds what it has to stop.
 */
#include "game/play/FruitSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "game/play/Launch.h"

namespace game {

using engine::Random;

ENGINE_REGISTER_COMPONENT(FruitSpawner) {
    t.Field("fruitsToSpawn", &FruitSpawner::fruitsToSpawn);
    t.Field("bomb", &FruitSpawner::bomb);
    t.Field("maxX", &FruitSpawner::maxX);
    t.Action("StartSpawning", &FruitSpawner::StartSpawning);
    t.Action("SpawnFruitGroups", &FruitSpawner::SpawnFruitGroups);
    t.Action("StopSapwning", &FruitSpawner::StopSapwning);
}

void FruitSpawner::Start() {
    Invoke("StartSpawning", 1.0f, [this] { StartSpawning(); });
}

void FruitSpawner::StartSpawning() {
    InvokeRepeating("SpawnFruitGroups", 1.0f, 6.0f, [this] { SpawnFruitGroups(); });
}

void FruitSpawner::SpawnFruitGroups() {
    StartRoutine(SpawnFruit(), "SpawnFruit");
    // The upper bound is excluded, so the draw is 0 to 5 and three of its six values (3, 4, 5) add
    // a bomb.
    if (Random::Range(0, 6) >= 3) SpawnBomb();
}

void FruitSpawner::StopSapwning() {
    CancelInvoke("SpawnFruitGroups");
    StopRoutines("SpawnFruit");
}

engine::Routine FruitSpawner::SpawnFruit() {
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 position = launch::Position(*this, maxX);
        // The draw is 0 to 99 and 34 itself counts, so 35 of 100 launches in a group are bombs on
        // average, on top of the extra one from SpawnFruitGroups.
        const bool isBomb = Random::Range(0, 100) <= 34;
        const auto* tpl = isBomb ? bomb.get() : launch::PickTemplate(fruitsToSpawn);
        engine::Ref<engine::Entity> launched = launch::Throw(*this, tpl, position, 13.0f, 20.0f);
        co_await engine::WaitSeconds{0.5f};
        // Given only now: a launch cut within this half second is already gone.
        if (launched) GetWorld().Destroy(launched.Get(), 10.0f);
    }
}

void FruitSpawner::SpawnBomb() {
    const engine::Vec3 position = launch::Position(*this, maxX);
    if (auto launched = launch::Throw(*this, bomb.get(), position, 13.0f, 50.0f))
        GetWorld().Destroy(launched.Get(), 10.0f);
}

}  // namespace game
