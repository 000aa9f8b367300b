/*
 * Cycles through announcement, running wave and settlement, with `_gameState` as the gate. Init
 * announces the first wave and starts RunWave, which launches while Update counts `_timeLeft`
 * down. At zero Update starts WaveFinished, which stops the launches, clears the field, pays,
 * scales the settings, announces the next wave and starts a new RunWave. Update counts and Spawn
 * throws only in WaveRunning, so that state must be set before RunWave starts.
 */
#include "game/play/WaveSpawner.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/play/Launch.h"
#include "game/presentation/AnimateUi.h"
#include "game/save/SaveData.h"

namespace game {

using engine::FloatRange;
using engine::Random;

ENGINE_REGISTER_COMPONENT(WaveSpawner) {
    t.Field("fruits", &WaveSpawner::fruits);
    t.Field("bombs", &WaveSpawner::bombs);
    t.Field("spawnEnemyCount", &WaveSpawner::spawnEnemyCount);
    t.Field("breathingTime", &WaveSpawner::breathingTime);
    t.Field("timeBetweenEnemies", &WaveSpawner::timeBetweenEnemies);
    t.Field("waveDuration", &WaveSpawner::waveDuration);
    t.Field("bombSpawnChance", &WaveSpawner::bombSpawnChance);
    t.Field("earnCoinPerWave", &WaveSpawner::earnCoinPerWave);
    t.Field("spawnEnemyCountMultiplier", &WaveSpawner::spawnEnemyCountMultiplier);
    t.Field("timeBetweenEnemiesMultiplier", &WaveSpawner::timeBetweenEnemiesMultiplier);
    t.Field("waveDurationMultiplier", &WaveSpawner::waveDurationMultiplier);
    t.Field("bombSpawnChanceMultiplier", &WaveSpawner::bombSpawnChanceMultiplier);
    t.Field("earnCoinPerWaveMultiplier", &WaveSpawner::earnCoinPerWaveMultiplier);
    t.Field("breathingTimeMultiplier", &WaveSpawner::breathingTimeMultiplier);
    t.Field("maxSpawnEnemyCount", &WaveSpawner::maxSpawnEnemyCount);
    t.Field("maxEarnCoinPerWave", &WaveSpawner::maxEarnCoinPerWave);
    t.Field("maxWaveDuration", &WaveSpawner::maxWaveDuration);
    t.Field("maxBombSpawnChance", &WaveSpawner::maxBombSpawnChance);
    t.Field("waveFinishedPanel", &WaveSpawner::waveFinishedPanel);
    t.Field("textAnimateUi", &WaveSpawner::textAnimateUi);
    t.Field("waveAnnounceText", &WaveSpawner::waveAnnounceText);
    t.Field("waveTitleText", &WaveSpawner::waveTitleText);
    t.Field("gameOverCoinEarnedText", &WaveSpawner::gameOverCoinEarnedText);
    t.Field("coinEarnedText", &WaveSpawner::coinEarnedText);
    t.Field("xpEarnedText", &WaveSpawner::xpEarnedText);
    t.Field("spawnAreaTransform", &WaveSpawner::spawnAreaTransform);
}

namespace {

float Draw(const FloatRange& range) {
    return Random::Range(range.min, range.max);
}

void Show(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// value × factor in single precision, rounded up, then capped.
int32_t ScaleCapped(int32_t value, float factor, int32_t cap) {
    // The cap is applied in double, before the cast, so a product too large for int32_t ends at
    // the cap. Rounding up makes small factors count: 5 × 1.5 = 7.5 becomes 8, or 6 under a cap of
    // 6.
    const double scaled = std::min<double>(engine::text::CeilSingle(static_cast<float>(value) * factor), cap);
    // The cap bounds only the upper side; casting a double below INT_MIN would be undefined.
    return scaled < INT_MIN ? INT_MIN : static_cast<int32_t>(scaled);
}

void Scale(FloatRange& range, float factor) {
    range.min *= factor;
    range.max *= factor;
}

// The min end is never capped, so it may pass the capped max end; draws then lie between the two.
void Cap(FloatRange& range, float maxEnd) {
    // For example, 0.2 to 0.4 scaled by 2 is 0.4 to 0.8, and a cap of 0.5 leaves 0.4 to 0.5.
    range.min = std::max(range.min, 0.0f);
    range.max = std::min(range.max, maxEnd);
}

}  // namespace

void WaveSpawner::Start() {
    _gameState = GameState::Init;
    StartRoutine(Init(), "Init");
}

void WaveSpawner::Update() {
    if (_gameState != GameState::WaveRunning) return;
    _timeLeft -= engine::Time::DeltaTime();
    if (_timeLeft <= 0) {
        // The state changes before the routine starts, so the next Update returns early and the
        // same wave cannot end twice.
        _gameState = GameState::WaveFinished;
        StartRoutine(WaveFinished(), "WaveFinished");
    }
}

engine::Routine WaveSpawner::Init() {
    _earnedCoin = 0;
    _earnedXP = 0;
    _currentWaveIndex = 0;
    ShowEarnings();
    // Drawn before the announcement, yet none of it is used up meanwhile, because Update does not
    // count in the Init state.
    _timeLeft = Draw(waveDuration);
    Show(waveTitleText, "Manche 1");
    co_await AnnounceText("Début de la Manche 1");
    // Must come before RunWave starts: its loop returns at once in any other state.
    _gameState = GameState::WaveRunning;
    StartRoutine(RunWave(), "RunWave");
}

// Launches volley after volley until WaveFinished stops it by its routine name. The state is
// checked here only between volleys; within one, Spawn makes its own check. With a count of 0 the
// loop goes straight to the breathing pause.
engine::Routine WaveSpawner::RunWave() {
    for (;;) {
        if (_gameState != GameState::WaveRunning) co_return;
        // The count is read afresh at every launch.
        for (int32_t launched = 0; launched < spawnEnemyCount; ++launched) {
            const float r = Random::Value();
            const float threshold = Draw(bombSpawnChance);
            // With a threshold of 0.3, a roll of 0.25 launches a bomb and a roll of 0.3 a fruit.
            if (r < threshold)
                SpawnBomb();
            else
                SpawnFruit();
            co_await engine::WaitSeconds{Draw(timeBetweenEnemies)};
        }
        co_await engine::WaitSeconds{Draw(breathingTime)};
    }
}

engine::Routine WaveSpawner::WaveFinished() {
    // A wave's launch loop ends with its wave: the next wave gets a loop of its own and never
    // launches at more than the designer's rate, however long the announcements take.
    StopRoutines("RunWave");

    auto& world = GetWorld();
    for (auto& object : _spawnedObjects)
        if (object) world.Destroy(object.Get());

    // The pay of the wave that just ended, before the scaling.
    const int32_t pay = earnCoinPerWave;
    // The run's totals and the saved record grow by the same pay. With a pay of 5, a multiplier of
    // 1.5 and a high enough cap, the first wave adds 5 and the second 8, so the run shows 13.
    _earnedCoin += pay;
    _earnedXP += pay;
    SaveData::SetSavedXp(engine::WrappingAdd(SaveData::SavedXp(), pay));
    SaveData::SetSavedCoin(engine::WrappingAdd(SaveData::SavedCoin(), pay));
    ShowEarnings();
    _spawnedObjects.clear();

    // Comes after the pay has been read and before the next duration is drawn, so the new settings
    // first apply to the coming wave.
    ScaleDifficulty();

    // The index counts from 0 and the titles from 1: at index 0 this announces the end of wave 1,
    // then the index becomes 1 and the title and next announcement say 2.
    co_await AnnounceText(engine::text::Format("Manche {0} Terminée", _currentWaveIndex + 1));
    _currentWaveIndex += 1;
    Show(waveTitleText, engine::text::Format("Manche {0}", _currentWaveIndex + 1));
    co_await AnnounceText(engine::text::Format("Manche {0} Commencée", _currentWaveIndex + 1));

    _timeLeft = Draw(waveDuration);
    _gameState = GameState::WaveRunning;
    StartRoutine(RunWave(), "RunWave");
}

// Works on the current settings, so the factors compound from wave to wave. The two pauses are
// scaled but have no cap.
void WaveSpawner::ScaleDifficulty() {
    spawnEnemyCount = ScaleCapped(spawnEnemyCount, spawnEnemyCountMultiplier, maxSpawnEnemyCount);
    earnCoinPerWave = ScaleCapped(earnCoinPerWave, earnCoinPerWaveMultiplier, maxEarnCoinPerWave);
    Scale(breathingTime, breathingTimeMultiplier);
    Scale(timeBetweenEnemies, timeBetweenEnemiesMultiplier);
    Scale(waveDuration, waveDurationMultiplier);
    Scale(bombSpawnChance, bombSpawnChanceMultiplier);
    Cap(waveDuration, maxWaveDuration);
    Cap(bombSpawnChance, maxBombSpawnChance);
}

// Takes the text by value because the routine can outlast the caller's string; the copy lives in
// the routine's frame.
engine::Routine WaveSpawner::AnnounceText(std::string text) {
    Show(waveAnnounceText, text);
    if (waveFinishedPanel) waveFinishedPanel->SetActive(true);
    if (!textAnimateUi) {
        engine::Log::Error("WaveSpawner has no slide animation for the announcement \"" + text +
                           "\" (textAnimateUi)");
        // Returning here lets the awaiting routine carry on, so waves still run without the
        // animation.
        co_return;
    }
    // Runs on real time, so it finishes while the game is frozen; this run is ours.
    co_await textAnimateUi->RunAnimationRoutine();
}

void WaveSpawner::SpawnFruit() {
    Spawn(fruits, "fruit");
}

void WaveSpawner::SpawnBomb() {
    Spawn(bombs, "bomb");
}

// Without a running wave, a spawn area or a template nothing is launched. What is launched is
// recorded in `_spawnedObjects`, the list WaveFinished clears from play.
void WaveSpawner::Spawn(const std::vector<std::shared_ptr<const engine::Template>>& templates,
                        const char* what) {
    if (_gameState != GameState::WaveRunning) return;
    const auto point = GetSpawnPoint();
    if (!point) return;
    const engine::Template* tpl = launch::PickTemplate(templates);
    if (!tpl) {
        engine::Log::Error(std::string("WaveSpawner has no ") + what + " template to launch");
        return;
    }
    // No lifetime: it stays until it is cut, destroys itself or its wave ends.
    auto launched = launch::Throw(*this, tpl, *point, 13.0f, 20.0f);
    if (launched) _spawnedObjects.push_back(launched);
}

std::optional<engine::Vec3> WaveSpawner::GetSpawnPoint() const {
    if (!spawnAreaTransform) {
        engine::Log::Error("WaveSpawner has no spawn area (spawnAreaTransform)");
        return std::nullopt;
    }
    const auto& area = spawnAreaTransform->GetTransform();
    const engine::Vec3 c = area.Position();
    const engine::Vec3 s = area.LocalScale();
    // The scale is the full size of the box around its centre: a centre x of 1 and a width of 10
    // give -4 to 6. Depth is fixed at 0, whatever the area's own z.
    const float x = Random::Range(c.x - s.x / 2, c.x + s.x / 2);
    const float y = Random::Range(c.y - s.y / 2, c.y + s.y / 2);
    return engine::Vec3(x, y, 0);
}

void WaveSpawner::ShowEarnings() {
    Show(xpEarnedText, engine::text::IntToText(_earnedXP));
    Show(coinEarnedText, engine::text::IntToText(_earnedCoin));
    Show(gameOverCoinEarnedText, engine::text::IntToText(_earnedCoin));
}

}  // namespace game
