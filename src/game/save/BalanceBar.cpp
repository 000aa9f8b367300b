/*
 * Animates bar fills through tweens and gives the balance displays one way to report unset links.
 * Show falls back on ReportMissing, so an unset label costs a log entry and nothing more.
 */
#include "game/save/BalanceBar.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Tween.h"

namespace game::balance_bar {

void Fill(engine::Ref<engine::Image> bar, int32_t value, int32_t max) {
    // Converted before dividing, as integers would lose the fraction: 30 of 40 gives 0.75, and 50
    // of 40 is clamped to 1. The bar itself must be set, as it is used untested below.
    float fraction = std::clamp(static_cast<float>(value) / static_cast<float>(max), 0.0f, 1.0f);
    bar->SetFillAmount(0);
    auto tween = engine::Tweens::DoFillAmount([bar] { return bar ? bar->FillAmount() : 0.0f; },
                                              [bar](float f) {
                                                  if (bar) bar->SetFillAmount(f);
                                              },
                                              fraction, 3.0f);
    tween->SetTarget(bar.Get());
}

void KillAllTweens() {
    // Does nothing when there is no tween manager.
    if (auto* tweens = engine::TweenManager::TryInstance()) tweens->KillAll();
}

void ReportMissing(const engine::Component& owner, std::string_view type, std::string_view field) {
    engine::Log::Error(std::string(type) + " on \"" + owner.GetEntity().Path() + "\": " + std::string(field) +
                       " is not set");
}

void Show(const engine::Component& owner, std::string_view type, std::string_view field,
          const engine::Ref<engine::Text>& label, std::string text) {
    if (label)
        label->SetText(std::move(text));
    else
        ReportMissing(owner, type, field);
}

}  // namespace game::balance_bar
