#pragma once
// Buttons, sliders, toggles, scroll views and layout groups. The event system (UiInput.h)
// routes the pointer to them: a click goes to the topmost element under the pointer; a drawn
// element with raycastTarget blocks what is behind it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace engine {

enum class SelectionState { Normal = 0, Highlighted, Pressed, Disabled };

class Selectable : public Component {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by state; the Graphic on the same entity when empty
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool Interactable() const { return interactable; }
    void SetInteractable(bool v);

    // The pointer's relation to this element (set by the event system), and the tint it gives.
    void SetPointerState(bool hovered, bool pressed);
    SelectionState State() const;
    Graphic* TargetGraphic() const;
    void ApplyTint();

    // Either changes the interactive elements the hover test looks at, wherever this one is.
    void OnEnable() override {
        Transform::NoteInterfaceChange();
        ApplyTint();
    }
    void OnDisable() override {
        Transform::NoteInterfaceChange();
        hovered_ = pressed_ = false;
    }

    // Pointer hooks the event system calls on the element it routes to (canvas-space points).
    virtual void PointerPressed(Vec2 /*canvasPoint*/) {}
    virtual void PointerDragged(Vec2 /*canvasPoint*/) {}
    virtual void PointerClicked() {}

  private:
    bool hovered_ = false;
    bool pressed_ = false;
};

class Button : public Selectable {
  public:
    Event<> onClick;
    // Clicks as a player would (does nothing when not interactable or inactive).
    void Click();
    void PointerClicked() override { Click(); }
};

class Slider : public Selectable {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<UiRect> fillRect;    // stretched from the left to the value
    Ref<UiRect> handleRect;  // anchored at the value
    Event<float> onValueChanged;

    float Value() const { return value; }
    // Clamps to the range (rounds with wholeNumbers); raises onValueChanged only when the
    // value changes.
    void SetValue(float v);
    // Sets without raising the event.
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    float value = 0;  // designer field: the value when loaded (no event)
    void Awake() override;
    void PointerPressed(Vec2 canvasPoint) override { PointerDragged(canvasPoint); }
    void PointerDragged(Vec2 canvasPoint) override;

  private:
    float Clamp(float v) const;
    void UpdateVisuals();
};

class Toggle : public Selectable {
  public:
    bool isOn = true;      // designer field: the state when loaded
    Ref<Graphic> graphic;  // the check mark, shown (enabled) when on
    Event<bool> onValueChanged;
    bool IsOn() const { return isOn; }
    // Raises onValueChanged only when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void Awake() override { UpdateGraphic(); }
    void PointerClicked() override {
        if (IsActiveAndEnabled() && interactable) SetIsOn(!isOn);
    }

  private:
    void UpdateGraphic();
};

// A scroll view: the content (a child of the viewport, or of the scroll view when there is
// no viewport) slides so that normalized position 0 shows its left/bottom end and 1 its
// right/top end. Positions are not clamped when set; a drag keeps them within 0..1.
class ScrollRect : public Component {
  public:
    Ref<UiRect> content;
    Ref<UiRect> viewport;
    bool horizontal = true;
    bool vertical = true;

    float HorizontalNormalizedPosition() const { return horizontalPosition_; }
    void SetHorizontalNormalizedPosition(float v);
    float VerticalNormalizedPosition() const { return verticalPosition_; }
    void SetVerticalNormalizedPosition(float v);

    // Moves the content to the normalized positions (the UI module does it every frame, so
    // the content follows changes of its size).
    void ApplyPosition();
    // Drag by a canvas-space delta.
    void DragBy(Vec2 canvasDelta);
    void Awake() override { ApplyPosition(); }

  private:
    ENGINE_REFLECT_FRIEND(ScrollRect);
    Vec2 ViewSize() const;
    Vec2 ScrollRange() const;
    float horizontalPosition_ = 0;
    float verticalPosition_ = 1;
};

// Lays out the direct active children (in child order, newest last) from the top-left of its
// rectangle inside `padding`: a row (children vertically centred), a column (children
// horizontally centred) or a grid of cellSize cells (left to right, then downwards;
// constraintCount columns, or as many as fit when 0). With controlChildSize a row's children
// take its inner height and a column's its inner width; grid children always take the cell size.
enum class LayoutKind { Horizontal = 0, Vertical = 1, Grid = 2 };
class LayoutGroup : public Component {
  public:
    LayoutKind kind = LayoutKind::Vertical;
    float spacing = 10;
    Vec2 cellSize{100, 100};  // grid cells
    int constraintCount = 0;  // grid columns (0: as many as fit)
    float padding = 0;
    bool controlChildSize = false;

    // Places the children now (the UI module does it every frame before drawing).
    void Apply();
    // The size that holds every active child with the padding and spacing (a grid without a
    // column count takes as many columns as fit its current width).
    Vec2 PreferredSize() const;

  private:
    int Columns(float innerWidth) const;
};

// Makes its rectangle as large as the entries its layout group (on the same entity) places,
// along the fitted axes: a scroll view's content then scrolls over its entries and no further,
// however many there are. The UI module fits every frame, before the layout groups place.
class ContentSizeFitter : public Component {
  public:
    bool horizontalFit = false;
    bool verticalFit = false;
    void Fit();
};

}  // namespace engine
