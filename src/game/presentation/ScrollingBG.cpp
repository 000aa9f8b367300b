/*
 * Shifts the picture's texture rectangle a little each frame, scaled by frame time.
 */
#include "game/presentation/ScrollingBG.h"

#include "engine/core/Time.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ScrollingBG) {
    t.Field("img", &ScrollingBG::img);
    t.Field("x", &ScrollingBG::x);
    t.Field("y", &ScrollingBG::y);
}

void ScrollingBG::Update() {
    if (!img) return (void)error_.Report(*this, "ScrollingBG", "no picture (img) to scroll");
    const float dt = engine::Time::DeltaTime();
    // The offset adds up: x = 0.5 moves it by 0.5 in one second.
    img->uvRect.x += x * dt;
    img->uvRect.y += y * dt;
}

}  // namespace game
