#pragma once
// The rectangle of an interface element, laid out in its parent's rectangle: anchors (min, max)
// as fractions of the parent, a pivot, an anchored position (pivot relative to the anchor
// reference point) and a size delta. The Transform's local position stays the truth, so
// world moves and anchored moves agree; interface world units are reference pixels.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vec3& p);
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vec2& p);
    // The rectangle's size in its own units (anchors spread plus sizeDelta).
    Vec2 RectSize() const;
    // Lower-left corner and size in the canvas's reference space.
    void CanvasRect(Vec2& min, Vec2& size) const;
    // The parent's rectangle (or the canvas's) as the layout reference.
    UiRect* ParentRect() const;
};

}  // namespace engine
