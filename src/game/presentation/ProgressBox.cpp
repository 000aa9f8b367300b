/*
 * Colours and empties the fill each time the box is enabled.
 */
#include "game/presentation/ProgressBox.h"

#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ProgressBox) {
    t.Field("fillbg", &ProgressBox::fillbg);
    t.Field("color", &ProgressBox::color);
    // Bound with [amount, duration]; it changes nothing either way.
    t.ActionFn("UpdateProgress", "amount and duration", [](ProgressBox&, const engine::Json&) {});
}

void ProgressBox::OnEnable() {
    // With no fill picture there is nothing to colour or empty, so the problem is reported and the
    // method ends.
    if (!fillbg) return (void)error_.Report(*this, "ProgressBox", "no fill picture (fillbg)");
    fillbg->color = color;
    fillbg->SetFillAmount(0);
}

void ProgressBox::UpdateProgress(float, float) {}

}  // namespace game
