#pragma once
// The fill animation shared by the balance bars.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game::balance_bar {

// Empties `bar` and fills it to value / max (clamped to 0..1) over 3 seconds of scaled time.
void Fill(engine::Ref<engine::Image> bar, int32_t value, int32_t max);
// Stops every running tween without completing it.
void KillAllTweens();
// Logs the missing designer link `field` of `owner`.
void ReportMissing(const engine::Component& owner, std::string_view type, std::string_view field);
// Shows `text` on `label`, or reports the missing link.
void Show(const engine::Component& owner, std::string_view type, std::string_view field,
          const engine::Ref<engine::Text>& label, std::string text);

}  // namespace game::balance_bar
