#include "game/play/ComboCounter.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Store.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/play/MissionScriptController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ComboCounter) {
    t.Field("comboTime", &ComboCounter::comboTime);
    t.Field("startCounter1", &ComboCounter::startCounter1);
}

namespace {

[[maybe_unused]] const bool kReset = (engine::RegisterRunReset([] { ComboCounter::Instance.Reset(); }), true);

// Score and bonus of a paid combo, by its size (2 to 7); larger combos pay nothing.
struct Pay {
    int32_t score;
    float bonus;
};
constexpr Pay kPayByCombo[] = {{6, 4}, {10, 7}, {14, 10}, {20, 15}, {26, 20}, {62, 55}};

float Now() {
    return static_cast<float>(engine::Time::GameTime());
}

}  // namespace

void ComboCounter::Start() {
    Instance = this;
}

void ComboCounter::Update() {
    // Persists the best score written by the cuts; a flush with nothing changed writes nothing.
    engine::Store::Instance().Save();
}

void ComboCounter::RegisterSlice(const engine::Vec3& pos) {
    const float t = Now();
    sliceTimes.push_back(t);
    // The cuts inside one window ending at this cut; the first older one outside ends the walk.
    int32_t c = 1;
    for (size_t i = sliceTimes.size() - 1; i-- > 0;) {
        if (t - sliceTimes[i] > comboTime) break;
        ++c;
    }
    comboMax = std::max(comboMax, c);
    lastFruitPosition = pos;
    StartRoutine(ComboAwaiter(comboTime + 0.1f), "ComboAwaiter");
}

engine::Routine ComboCounter::ComboAwaiter(float time) {
    co_await engine::WaitSeconds{time};
    if (sliceTimes.empty()) co_return;
    // Still cutting, or a single cut: a later routine decides.
    if (Now() - sliceTimes.back() < comboTime || comboMax < 2) co_return;
    Payout();
}

void ComboCounter::Payout() {
    auto* mission = MissionScriptController::instance.Get();
    if (!mission)
        engine::Log::Error("ComboCounter: no MissionScriptController in the scene to pay the combo");
    if (mission)
        mission->CreateScoreVisualisation(lastFruitPosition,
                                          "COMBO +" + engine::text::IntToText(comboMax) + "!!");
    if (comboMax <= 7) {
        const Pay& pay = kPayByCombo[comboMax - 2];
        if (mission) mission->IncreaseScore(pay.score);
        bonusPoint += pay.bonus;
        if (comboMax == 2) {
            if (startCounter1) startCounter1->SetActive(true);
            engine::Log::Info("6");
        } else if (comboMax == 3) {
            engine::Log::Info("10");
        }
    }
    comboMax = 0;
    sliceTimes.clear();
}

}  // namespace game
