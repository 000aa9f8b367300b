#pragma once
// The rectangle of an interface element, laid out in its parent's rectangle.
//
// Coordinate model (canvas space):
// - Interface units are reference pixels. A root canvas (an entity with a Canvas and no Canvas
//   above it) covers the whole screen: its rectangle is Canvas::Size() (1920x1080 on a 16:9
//   screen), with the origin at the bottom-left corner of the screen, x to the right, y up.
// - The root canvas's entity is kept at the centre of that rectangle (world position
//   Size()/2, no rotation, scale 1), so the world position of anything under it is its
//   canvas-space position: Transform::Position() and SetPosition() work in reference pixels
//   and a move of "+500 world units" is 500 reference pixels.
// - An element's Transform local position is the position of its pivot relative to its
//   parent rectangle's pivot (in the parent's local units). It stays the truth; the anchored
//   position is derived from it:
//       AnchoredPosition() = local position - (anchor reference point - parent pivot point)
//   where, in the parent's rectangle measured from its lower-left corner,
//       anchor reference point = parent size * lerp(anchorMin, anchorMax, pivot)
//       parent pivot point     = parent size * parent pivot.
// - RectSize() = parent size * (anchorMax - anchorMin) + sizeDelta.
// - A parent without a UiRect (and that is not a root canvas) counts as a rectangle of size 0
//   with its pivot at its origin.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

class UiRect : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    void Awake() override;

    Vec3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vec3& p);
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vec2& p);
    // The rectangle's size in its own units (anchors spread plus sizeDelta).
    Vec2 RectSize() const;
    // Sets sizeDelta so that RectSize() becomes `size` with the current anchors.
    void SetRectSize(const Vec2& size);
    // Lower-left corner and size in canvas space (the bounding box when rotated or mirrored).
    void CanvasRect(Vec2& min, Vec2& size) const;
    // True when the canvas-space point lies inside the rectangle (rotation and scale included).
    bool ContainsCanvasPoint(const Vec2& p) const;
    // The parent's UiRect, if it has one.
    UiRect* ParentRect() const;
    // The root canvas this element is drawn on (nullptr when it is under none).
    Canvas* RootCanvas() const;

    // The layout frame an entity offers its children: its size and pivot.
    struct Frame {
        Vec2 size{0, 0};
        Vec2 pivot{0, 0};
    };
    static Frame FrameOf(const Entity* entity);
};

}  // namespace engine
