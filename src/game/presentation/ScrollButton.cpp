/*
 * Moves a scroll view while a button is held, or by one step when a scroll action is called
 * directly.
 */
#include "game/presentation/ScrollButton.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ScrollButton) {
    t.Field("leftButton", &ScrollButton::leftButton);
    t.Field("rightButton", &ScrollButton::rightButton);
    t.Field("scrollSpeed", &ScrollButton::scrollSpeed);
    t.Action("ScrollLeft", &ScrollButton::ScrollLeft);
    t.Action("ScrollRight", &ScrollButton::ScrollRight);
}

void ScrollButton::Start() {
    // Without a scroll view on this object the link stays empty and both scroll methods return at
    // once.
    scrollRect = GetComponent<engine::ScrollRect>();
}

void ScrollButton::Update() {
    if (leftButton && leftButton->isDown) ScrollLeft();
    if (rightButton && rightButton->isDown) ScrollRight();
}

void ScrollButton::ScrollLeft() {
    if (!scrollRect) return;
    const float position = scrollRect->HorizontalNormalizedPosition();
    // At 0.005 with a step of 0.01 this asks for -0.005; from below 0 no further left step is
    // taken.
    if (position >= 0) scrollRect->SetHorizontalNormalizedPosition(position - scrollSpeed);
}

void ScrollButton::ScrollRight() {
    if (!scrollRect) return;
    const float position = scrollRect->HorizontalNormalizedPosition();
    if (position <= 1) scrollRect->SetHorizontalNormalizedPosition(position + scrollSpeed);
}

}  // namespace game
