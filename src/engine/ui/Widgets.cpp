/*
 * Turns pointer calls and value changes into tints, events and rectangle positions. The pointer
 * flags and interactable decide a Selectable's state, from which ApplyTint tints its graphic; a
 * slider or toggle stores its new value and updates its visuals before raising its event. Scroll
 * views and layout groups write the local positions of other elements, measured from the parent's
 * pivot. ContentSizeFitter resizes a rectangle to what its group needs, so it has to run before
 * the group places its children, and scroll positions have to follow because they depend on the
 * content's size.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

// --- Selectable

void Selectable::SetInteractable(bool v) {
    interactable = v;
    // Only the press is dropped. The hover flag stays, so an element made interactable again while
    // still flagged goes straight to Highlighted.
    if (!v) pressed_ = false;
    ApplyTint();
}

void Selectable::SetPointerState(bool hovered, bool pressed) {
    hovered_ = hovered;
    pressed_ = pressed;
    ApplyTint();
}

// The order of the tests is the precedence: Disabled hides both pointer flags, and a press hides
// the hover.
SelectionState Selectable::State() const {
    if (!interactable) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    switch (State()) {
        case SelectionState::Normal:
            g->stateTint = normalColor;
            break;
        case SelectionState::Highlighted:
            g->stateTint = highlightedColor;
            break;
        case SelectionState::Pressed:
            g->stateTint = pressedColor;
            break;
        case SelectionState::Disabled:
            g->stateTint = disabledColor;
            break;
    }
}

// --- Button

void Button::Click() {
    if (!IsActiveAndEnabled() || !interactable) return;
    onClick.Invoke();
}

// --- Slider

float Slider::Clamp(float v) const {
    // The ends are sorted because a slider may run backwards (minValue 10, maxValue 0), and
    // std::clamp requires lo <= hi.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp and never equal the stored value, so SetValue would raise
    // its event on every call.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    // Compared after clamping, so dragging on past an end raises no further events. The value is
    // stored before the event, so a listener reads the new one, and setting that same value again
    // from the listener stops here.
    if (v == value) return;
    value = v;
    UpdateVisuals();
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 8 gives
    // -2 / -10 = 0.2.
    if (maxValue == minValue) return 0;
    return (value - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + std::clamp(n, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::Awake() {
    // The designer's value, within the range, without an event.
    SetValueWithoutNotify(value);
}

void Slider::PointerDragged(Vec2 canvasPoint) {
    if (!IsActiveAndEnabled() || !interactable) return;
    auto* rect = GetComponent<UiRect>();
    if (!rect) return;
    // The slider's own z puts the point in its plane. The inverse transform then removes position,
    // rotation and scale, leaving x measured from the pivot.
    Vec3 local =
        GetTransform().InverseTransformPoint({canvasPoint.x, canvasPoint.y, GetTransform().Position().z});
    Vec2 size = rect->RectSize();
    if (size.x <= 0) return;
    // With width 200 and pivot 0.5 the left edge is at -100, so local x 50 gives (50 + 100) / 200
    // = 0.75.
    float left = -rect->pivot.x * size.x;
    SetNormalizedValue((local.x - left) / size.x);
}

void Slider::UpdateVisuals() {
    // Clamped here as well, since the public range fields can change after the value was stored.
    float n = std::clamp(NormalizedValue(), 0.0f, 1.0f);
    if (UiRect* fill = fillRect.Get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = n;
    }
    if (UiRect* handle = handleRect.Get()) {
        // The anchored position is derived from the anchors, so it is read before they move and
        // written back afterwards. This carries the handle along with its anchor; without it the
        // local position, and so the handle, would stay put.
        Vec2 anchored = handle->AnchoredPosition();
        handle->anchorMin.x = handle->anchorMax.x = n;
        handle->SetAnchoredPosition(anchored);
    }
}

// --- Toggle

void Toggle::SetIsOn(bool on) {
    // Calling this with the current state leaves the check mark untouched too;
    // SetIsOnWithoutNotify refreshes it regardless.
    if (on == isOn) return;
    isOn = on;
    UpdateGraphic();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

// --- ScrollRect

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    horizontalPosition_ = v;
    ApplyPosition();
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    verticalPosition_ = v;
    ApplyPosition();
}

Vec2 ScrollRect::ViewSize() const {
    UiRect* c = content.Get();
    // The view is the content's parent, whatever the viewport field refers to.
    return c ? UiRect::FrameOf(c->GetEntity().Parent()).size : Vec2(0, 0);
}

Vec2 ScrollRect::ScrollRange() const {
    UiRect* c = content.Get();
    if (!c) return {0, 0};
    // Content 500 high in a view of 200 can travel 300. Content that fits has range 0, so its
    // normalized position has no effect.
    return glm::max(c->RectSize() - ViewSize(), Vec2(0, 0));
}

void ScrollRect::ApplyPosition() {
    UiRect* c = content.Get();
    if (!c) return;
    UiRect::Frame view = UiRect::FrameOf(c->GetEntity().Parent());
    Vec2 size = c->RectSize();
    Vec2 range = ScrollRange();
    // Starting from the current position keeps z and any axis that does not scroll.
    Vec3 local = c->GetTransform().LocalPosition();
    // Left end at the view's left edge at 0; top end at the view's top edge at 1.
    if (horizontal)
        local.x = -view.pivot.x * view.size.x - horizontalPosition_ * range.x + c->pivot.x * size.x;
    // For a view 200 high with pivot 0.5 and content 500 high with pivot 1, position 1 gives y =
    // 100, the view's top edge. Position 0 gives 100 + 300 = 400, which puts the content's bottom
    // at -100, the view's bottom edge.
    if (vertical)
        local.y =
            (1 - view.pivot.y) * view.size.y + (1 - verticalPosition_) * range.y - (1 - c->pivot.y) * size.y;
    c->GetTransform().SetLocalPosition(local);
}

void ScrollRect::DragBy(Vec2 canvasDelta) {
    UiRect* c = content.Get();
    if (!c) return;
    Vec2 scale(1, 1);
    if (Entity* p = c->GetEntity().Parent()) {
        Vec3 s = p->GetTransform().LossyScale();
        // A zero scale is replaced by 1 to keep the division below finite.
        scale = {s.x == 0 ? 1 : s.x, s.y == 0 ? 1 : s.y};
    }
    Vec2 delta = canvasDelta / scale;
    Vec2 range = ScrollRange();
    // Content dragged right reveals what lies to its left, hence the minus: with range 100, a drag
    // of 20 takes 0.5 to 0.3. An axis with nothing to scroll keeps its position and avoids
    // dividing by zero.
    if (horizontal && range.x > 0)
        horizontalPosition_ = std::clamp(horizontalPosition_ - delta.x / range.x, 0.0f, 1.0f);
    if (vertical && range.y > 0)
        verticalPosition_ = std::clamp(verticalPosition_ - delta.y / range.y, 0.0f, 1.0f);
    ApplyPosition();
}

// --- LayoutGroup

void LayoutGroup::Apply() {
    auto* own = GetComponent<UiRect>();
    if (!own) return;
    Vec2 size = own->RectSize();
    Vec2 gp = own->pivot;
    // The inner edges are measured from the group's pivot, the origin of its children's local
    // positions. Width 300, pivot 0.5 and padding 10 give left = -140 and right = 140.
    float left = -gp.x * size.x + padding;
    float right = (1 - gp.x) * size.x - padding;
    float top = (1 - gp.y) * size.y - padding;
    float bottom = -gp.y * size.y + padding;
    const int columns = Columns(right - left);
    float cursor = 0;
    int index = 0;
    for (Entity* child : GetEntity().Children()) {
        // Skipped children advance neither cursor nor index, so they leave no gap in a row and no
        // empty cell in a grid.
        if (!child->ActiveSelf()) continue;
        auto* r = child->GetComponent<UiRect>();
        if (!r) continue;
        // Sizes are set before being read back below, because the placement depends on the final
        // size.
        if (kind == LayoutKind::Grid) r->SetRectSize(cellSize);
        if (controlChildSize && kind == LayoutKind::Horizontal)
            r->SetRectSize({r->RectSize().x, top - bottom});
        if (controlChildSize && kind == LayoutKind::Vertical) r->SetRectSize({right - left, r->RectSize().y});
        Vec2 cs = r->RectSize();
        Vec2 cp = r->pivot;
        Vec3 local = r->GetTransform().LocalPosition();
        switch (kind) {
            case LayoutKind::Horizontal:
                local.x = left + cursor + cp.x * cs.x;
                // The pivot term centres the rectangle and not its pivot: with height 40 and pivot
                // y 0, the pivot sits 20 below the middle.
                local.y = (top + bottom) / 2 + (cp.y - 0.5f) * cs.y;
                cursor += cs.x + spacing;
                break;
            case LayoutKind::Vertical:
                local.x = (left + right) / 2 + (cp.x - 0.5f) * cs.x;
                // Puts the child's top edge at the cursor. After a first child 40 high with
                // spacing 10, the second one's top is 50 below the inner top.
                local.y = top - cursor - (1 - cp.y) * cs.y;
                cursor += cs.y + spacing;
                break;
            case LayoutKind::Grid: {
                // With 3 columns, index 7 lands in column 1 of row 2, both counted from 0. Columns
                // returns at least 1, so neither operation divides by zero.
                int col = index % columns, row = index / columns;
                local.x = left + col * (cellSize.x + spacing) + cp.x * cs.x;
                local.y = top - row * (cellSize.y + spacing) - (1 - cp.y) * cs.y;
                break;
            }
        }
        r->GetTransform().SetLocalPosition(local);
        ++index;
    }
}

int LayoutGroup::Columns(float innerWidth) const {
    if (constraintCount > 0) return constraintCount;
    // The last cell needs no gap after it, so one spacing is added to the width: 320 with cells of
    // 100 and spacing 10 gives 330 / 110 = 3.
    float fit = std::floor((innerWidth + spacing) / (cellSize.x + spacing));
    // A width too small for one cell still gives one column, as does a cell size and spacing that
    // sum to zero, where the quotient is not finite.
    return std::max(1, static_cast<int>(std::isfinite(fit) ? fit : 1));
}

Vec2 LayoutGroup::PreferredSize() const {
    std::vector<Vec2> sizes;
    for (Entity* child : GetEntity().Children())
        if (auto* r = child->GetComponent<UiRect>(); r && child->ActiveSelf())
            sizes.push_back(kind == LayoutKind::Grid ? cellSize : r->RectSize());
    const auto* own = GetComponent<UiRect>();
    const Vec2 inner = own ? own->RectSize() - Vec2(2 * padding) : Vec2(0, 0);
    // The empty case is tested first because size() - 1 is unsigned and would wrap to a huge
    // count.
    const float gaps = sizes.empty() ? 0 : spacing * static_cast<float>(sizes.size() - 1);
    Vec2 content{0, 0};
    switch (kind) {
        case LayoutKind::Horizontal:
            for (Vec2 s : sizes) content.x += s.x, content.y = std::max(content.y, s.y);
            content.x += gaps;
            // Adding the padding back at the end yields the group's present height, so fitting
            // this axis leaves it unchanged: height 300 with padding 10 gives 280 + 20.
            if (controlChildSize) content.y = inner.y;  // the children take the row's height
            break;
        case LayoutKind::Vertical:
            for (Vec2 s : sizes) content.y += s.y, content.x = std::max(content.x, s.x);
            content.y += gaps;
            if (controlChildSize) content.x = inner.x;  // the children take the column's width
            break;
        case LayoutKind::Grid: {
            if (sizes.empty()) break;
            const int n = static_cast<int>(sizes.size());
            // Fewer entries than columns need only their own width: 2 entries in a 5-column grid
            // are measured as 2 columns.
            const int columns = std::min(Columns(inner.x), n);
            // Rounds up, so a part-filled row counts in full: 7 entries in 3 columns give 9 / 3 =
            // 3 rows.
            const int rows = (n + columns - 1) / columns;
            content = {columns * cellSize.x + (columns - 1) * spacing, rows * cellSize.y + (rows - 1) * spacing};
            break;
        }
    }
    return content + Vec2(2 * padding);
}

// --- ContentSizeFitter

void ContentSizeFitter::Fit() {
    auto* rect = GetComponent<UiRect>();
    auto* group = GetComponent<LayoutGroup>();
    if (!rect || !group || !group->IsActiveAndEnabled() || !(horizontalFit || verticalFit)) return;
    const Vec2 preferred = group->PreferredSize();
    // Measured before the resize, since a grid or a group that controls child sizes reads the
    // rectangle's current size.
    Vec2 size = rect->RectSize();
    if (horizontalFit) size.x = preferred.x;
    if (verticalFit) size.y = preferred.y;
    // An axis that is not fitted keeps its size, and a rectangle that already fits is not written
    // again on each frame's call.
    if (size != rect->RectSize()) rect->SetRectSize(size);
}

// --- Registration

ENGINE_REGISTER_COMPONENT(Selectable) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("normalColor", &Selectable::normalColor);
    t.Field("highlightedColor", &Selectable::highlightedColor);
    t.Field("pressedColor", &Selectable::pressedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
    // The action goes through the setter, which also drops the press and refreshes the tint;
    // writing the field alone does neither.
    t.Action("SetInteractable", &Selectable::SetInteractable);
}

ENGINE_REGISTER_COMPONENT(Button) {
    t.Base("Selectable");
    t.Field("onClick", &Button::onClick);
    t.Action("Click", &Button::Click);
}

ENGINE_REGISTER_COMPONENT(Slider) {
    t.Base("Selectable");
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    // A plain field, so writing it bypasses the clamp, the visuals and the event; Awake clamps a
    // loaded value and updates the visuals.
    t.Field("value", &Slider::value);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Action("SetValue", &Slider::SetValue);
}

ENGINE_REGISTER_COMPONENT(Toggle) {
    t.Base("Selectable");
    t.Field("isOn", &Toggle::isOn);
    t.Field("graphic", &Toggle::graphic);
    t.Field("onValueChanged", &Toggle::onValueChanged);
    t.Action("SetIsOn", &Toggle::SetIsOn);
}

ENGINE_REGISTER_COMPONENT(ScrollRect) {
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    // These bind the private members directly, which is why the class declares
    // ENGINE_REFLECT_FRIEND. A value written this way moves the content only at the next
    // ApplyPosition.
    t.Field("horizontalNormalizedPosition", &ScrollRect::horizontalPosition_);
    t.Field("verticalNormalizedPosition", &ScrollRect::verticalPosition_);
}

ENGINE_REGISTER_COMPONENT(ContentSizeFitter) {
    // Both flags start false, so a fitter does nothing until an axis is chosen.
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    t.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

ENGINE_REGISTER_COMPONENT(LayoutGroup) {
    t.Field("kind", &LayoutGroup::kind);
    t.Field("spacing", &LayoutGroup::spacing);
    t.Field("cellSize", &LayoutGroup::cellSize);
    // Zero or a negative count makes Columns work the number out from the width.
    t.Field("constraintCount", &LayoutGroup::constraintCount);
    t.Field("padding", &LayoutGroup::padding);
    t.Field("controlChildSize", &LayoutGroup::controlChildSize);
}

}  // namespace engine
