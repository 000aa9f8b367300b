#pragma once
// The wave mode: endless timed waves announced as "Manche {0}". During a wave, fruit and bombs are
// thrown up from a spawn box in volleys (`spawnEnemyCount` launches, then a breathing pause). When
// the wave's time is up, what it launched and is still in play goes, the wave pays its coins and as
// many experience points into the player's record, every setting is scaled by its multiplier (up
// to its cap), and two announcements play before the next wave.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "game/play/GameState.h"

namespace engine {
class Text;
}

namespace game {

class AnimateUi;

class WaveSpawner : public engine::Component {
  public:
    std::vector<std::shared_ptr<const engine::Template>> fruits;
    std::vector<std::shared_ptr<const engine::Template>> bombs;
    int32_t spawnEnemyCount = 5;                     // launches per volley
    engine::FloatRange breathingTime{0, 0};          // pause after each volley, seconds
    engine::FloatRange timeBetweenEnemies{0, 0.1f};  // pause after each launch, seconds
    engine::FloatRange waveDuration{0, 0};           // a wave's length, drawn once per wave
    engine::FloatRange bombSpawnChance{0, 0};        // the bomb threshold, drawn once per launch
    int32_t earnCoinPerWave = 5;                     // coins, and as much experience, per wave

    // Multiplier
    float spawnEnemyCountMultiplier = 0;
    float timeBetweenEnemiesMultiplier = 0;
    float waveDurationMultiplier = 0;
    float bombSpawnChanceMultiplier = 0;
    float earnCoinPerWaveMultiplier = 0;
    float breathingTimeMultiplier = 0;

    // Max Values
    int32_t maxSpawnEnemyCount = 0;
    int32_t maxEarnCoinPerWave = 0;
    float maxWaveDuration = 0;     // cap of the max end of waveDuration
    float maxBombSpawnChance = 0;  // cap of the max end of bombSpawnChance

    // References
    engine::Ref<engine::Entity> waveFinishedPanel;
    engine::Ref<AnimateUi> textAnimateUi;  // the announcement's slide animation
    engine::Ref<engine::Text> waveAnnounceText;
    engine::Ref<engine::Text> waveTitleText;
    engine::Ref<engine::Text> gameOverCoinEarnedText;
    engine::Ref<engine::Text> coinEarnedText;
    engine::Ref<engine::Text> xpEarnedText;
    engine::Ref<engine::Entity> spawnAreaTransform;  // world position and local scale: the spawn box

    void Start() override;
    void Update() override;

    // Read-only views of the run, for the scene's other code and for tests.
    GameState State() const { return _gameState; }
    float TimeLeft() const { return _timeLeft; }
    int32_t CurrentWaveIndex() const { return _currentWaveIndex; }
    int32_t EarnedCoin() const { return _earnedCoin; }
    int32_t EarnedXP() const { return _earnedXP; }
    const std::vector<engine::Ref<engine::Entity>>& SpawnedObjects() const { return _spawnedObjects; }

  private:
    engine::Routine Init();
    engine::Routine RunWave();
    engine::Routine WaveFinished();
    engine::Routine AnnounceText(std::string text);
    void SpawnFruit();
    void SpawnBomb();
    void Spawn(const std::vector<std::shared_ptr<const engine::Template>>& templates, const char* what);
    std::optional<engine::Vec3> GetSpawnPoint() const;
    void ShowEarnings();
    void ScaleDifficulty();

    GameState _gameState = GameState::Init;
    float _timeLeft = 0;
    int32_t _currentWaveIndex = 0;
    std::vector<engine::Ref<engine::Entity>> _spawnedObjects;
    int32_t _earnedCoin = 0;
    int32_t _earnedXP = 0;
};

}  // namespace game
