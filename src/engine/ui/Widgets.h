#pragma once
// Buttons, sliders, toggles and scroll views. A click goes to the topmost interactable element
// under the pointer; a drawn element blocks clicks behind it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by state; the Graphic on the same entity when empty
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool Interactable() const { return interactable; }
    void SetInteractable(bool v) { interactable = v; }
};

class Button : public Selectable {
public:
    Event<> onClick;
    // Clicks as a player would (does nothing when not interactable or inactive).
    void Click();
};

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    Event<float> onValueChanged;

    float Value() const { return value_; }
    // Clamps to the range; raises onValueChanged only when the value changes.
    void SetValue(float v);
    // Sets without raising the event.
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;

    float value = 0;  // designer field: the value when loaded (no event)
    void Awake() override;

private:
    float value_ = 0;
};

class Toggle : public Selectable {
public:
    bool isOn = true;  // designer field: the state when loaded
    Ref<Graphic> graphic;  // the check mark, shown when on
    Event<bool> onValueChanged;
    bool IsOn() const { return isOn; }
    // Raises onValueChanged only when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
};

class ScrollRect : public Component {
public:
    Ref<UiRect> content;
    Ref<UiRect> viewport;
    bool horizontal = true;
    bool vertical = true;
    // 0..1 positions; not clamped when set.
    float HorizontalNormalizedPosition() const { return horizontalPosition_; }
    void SetHorizontalNormalizedPosition(float v) { horizontalPosition_ = v; }
    float VerticalNormalizedPosition() const { return verticalPosition_; }
    void SetVerticalNormalizedPosition(float v) { verticalPosition_ = v; }

private:
    float horizontalPosition_ = 0;
    float verticalPosition_ = 1;
};

// Lays out the direct children (newest last) in a row, a column or a grid.
enum class LayoutKind { Horizontal = 0, Vertical = 1, Grid = 2 };
class LayoutGroup : public Component {
public:
    LayoutKind kind = LayoutKind::Vertical;
    float spacing = 10;
    Vec2 cellSize{100, 100};  // grid cells
    int constraintCount = 0;  // grid columns (0: as many as fit)
    float padding = 0;
    bool controlChildSize = false;
};

}  // namespace engine
