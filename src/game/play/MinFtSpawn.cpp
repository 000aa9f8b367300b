/*
 * One second after Start a repeating schedule is set up; its first tick comes another second later
 * and then one every 6 seconds. Each tick starts a routine that throws eight fruit half a second
 * apart, done after 4 seconds, so groups do not overlap.
 */
#include "game/play/MinFtSpawn.h"

#include "engine/core/Object.h"
#include "game/play/Launch.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MinFtSpawn) {
    t.Field("fruitsToSpawn", &MinFtSpawn::fruitsToSpawn);
    t.Field("maxX", &MinFtSpawn::maxX);
    t.Action("StartSpawning", &MinFtSpawn::StartSpawning);
    t.Action("SpawnFruitGroups", &MinFtSpawn::SpawnFruitGroups);
    t.Action("StopSapwning", &MinFtSpawn::StopSapwning);
}

void MinFtSpawn::Start() {
    Invoke("StartSpawning", 1.0f, [this] { StartSpawning(); });
}

void MinFtSpawn::StartSpawning() {
    InvokeRepeating("SpawnFruitGroups", 1.0f, 6.0f, [this] { SpawnFruitGroups(); });
}

void MinFtSpawn::SpawnFruitGroups() {
    StartRoutine(SpawnFruit(), "SpawnFruit");
}

void MinFtSpawn::StopSapwning() {
    CancelInvoke("SpawnFruitGroups");
    // Cancelling the schedule only prevents new groups; without this the current one would still
    // throw its remaining fruit.
    StopRoutines("SpawnFruit");
}

engine::Routine MinFtSpawn::SpawnFruit() {
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 position = launch::Position(*this, maxX);
        auto launched = launch::Throw(*this, launch::PickTemplate(fruitsToSpawn), position, 13.9f, 20.0f);
        // Scheduled before the wait, so fruit already thrown is still removed if StopSapwning ends
        // the routine during it. A failed launch is skipped and the rhythm stays the same.
        if (launched) GetWorld().Destroy(launched.Get(), 10.0f);
        co_await engine::WaitSeconds{0.5f};
    }
}

}  // namespace game
