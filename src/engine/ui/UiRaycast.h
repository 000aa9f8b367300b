#pragma once
// Which interface element a press at a point reaches, shared by the event system (UiInput.h)
// and the layout dump (UiDump.h) so that both tell the same story.
//
// Root canvases are searched from the one drawn last (highest sort order; between equal ones the
// later made) to the one drawn first, and within a canvas the elements in reverse drawing order
// (depth first, children after their parent, later siblings on top). The first element that
// blocks the pointer (BlocksPointer) and holds the point stops the search. Under a scroll view's
// viewport only the part the viewport shows can be pressed, as only that part is drawn.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Entity;
class Graphic;
class World;

// Root canvases in drawing order (first drawn first): by sort order, then creation order.
std::vector<Canvas*> RootCanvasesInDrawOrder(const World& world);

// Whether a press on the element stops there and reaches nothing drawn beneath it: it has an
// enabled Graphic with raycastTarget (a drawn panel, or a see-through blocker). Labels and
// pictures that clear raycastTarget let presses through to what lies beneath.
bool BlocksPointer(const Entity& element);
// The first enabled raycast Graphic of an element, or nullptr.
Graphic* PointerGraphicOf(const Entity& element);

// The part of the canvas a scroll view's viewports leave visible (canvas space, lower-left and
// size), intersected down the hierarchy; `open` is false when nothing is clipped.
struct UiClip {
    bool open = true;
    Vec2 min{0, 0}, size{0, 0};
    bool Contains(Vec2 p) const;
    // This clip narrowed to a rectangle.
    UiClip Within(Vec2 rectMin, Vec2 rectSize) const;
    bool Empty() const { return !open && (size.x <= 0 || size.y <= 0); }
};
// The viewport entities of every scroll view in the world.
std::vector<const Entity*> ScrollViewports(const World& world);

// The topmost graphic that blocks the pointer at a canvas-space point, or nullptr.
Graphic* PointerGraphicAt(const World& world, Vec2 canvasPoint);

}  // namespace engine
