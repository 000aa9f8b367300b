/*
 * Colours the bar and empties its fill each time it is enabled.
 */
#include "game/presentation/ProgressBar.h"

#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ProgressBar) {
    t.Field("bar_fill", &ProgressBar::bar_fill);
    t.Field("bar_outline", &ProgressBar::bar_outline);
    t.Field("color", &ProgressBar::color);
    // Bound with [amount, duration]; it changes nothing either way.
    t.ActionFn("UpdateProgress", "amount and duration", [](ProgressBar&, const engine::Json&) {});
}

void ProgressBar::OnEnable() {
    InitColor();
    // Runs even when InitColor stopped early, so a bar without an outline still empties.
    if (bar_fill) bar_fill->SetFillAmount(0);
}

void ProgressBar::InitColor() {
    // Both pictures are needed: if one is missing, neither takes the colour.
    if (!bar_fill || !bar_outline)
        return (void)error_.Report(*this, "ProgressBar", "no fill (bar_fill) or outline (bar_outline) picture");
    bar_fill->color = color;
    bar_outline->color = color;
}

void ProgressBar::UpdateProgress(float, float) {}

}  // namespace game
