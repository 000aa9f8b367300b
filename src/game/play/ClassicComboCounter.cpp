/*
 * Measures the gap since the previous cut, then grows or restarts the chain and turns its length
 * into points. The counter and the last cut time carry the chain from one call to the next, so
 * call CheckCombo once per cut.
 */
#include "game/play/ClassicComboCounter.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/play/GameManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ClassicComboCounter) {
    t.Field("comboTimer", &ClassicComboCounter::comboTimer);
}

namespace {
[[maybe_unused]] const bool kReset =
    (engine::RegisterRunReset([] { ClassicComboCounter::Instance.Reset(); }), true);
}

void ClassicComboCounter::Awake() {
    Instance = this;
}

int32_t ClassicComboCounter::CheckCombo(const engine::Vec3& slicePos) {
    // The chain starts from the scene's load, so a first cut within the window counts as chained.
    const float now = static_cast<float>(engine::Time::SinceSceneLoad());
    int32_t raw;
    // The comparison is strict: a gap of exactly comboTimer starts a new chain.
    if (now - _lastSliceTime < comboTimer) {
        const int32_t c = ++_comboAmount;
        if (auto* gm = GameManager::instance.Get())
            gm->CreateScoreVisualisation(slicePos, engine::text::Format("COMBO +{0}!!", c));
        else
            engine::Log::Error("ClassicComboCounter: no GameManager in the scene to show the combo");
        // A chain of 2 gives 2, 3 gives 4 and 4 gives 6; a length of 1 gives 0, which the return
        // raises to 1.
        raw = 2 * c - 2;
    } else {
        _comboAmount = 1;
        raw = 0;
    }
    _lastSliceTime = now;
    return raw < 1 ? 1 : raw;
}

}  // namespace game
