#pragma once
// The interface's frame work, as one engine module:
// - BeginFrame (Order() 200: after the input module and the window's events): routes the
//   pointer of engine::Input to the interface. On a press, the topmost element under the pointer
//   that blocks the pointer is found (the rule is in UiRaycast.h). The element pressed is the nearest
//   Selectable at or above that graphic (else the graphic's own entity); its components get
//   OnPointerDown, and OnPointerUp at the release. A release over the same Selectable clicks
//   it (a Button's Click, a Toggle's flip); a Slider follows the pointer while held; a press
//   inside a ScrollRect that moves more than DragThreshold drags the scroll view instead.
//   The element hovered is the Selectable the same search finds; the search runs only when the
//   pointer is over a raycast graphic of an enabled Selectable's tree (the hover targets, listed
//   again after each interface change), so a pointer moving over the game's world costs a test
//   of those few rectangles and not a walk of the interface.
// - Animate (after tweens and animations): keeps root canvases fitted to the screen, then
//   fits contents to their entries, applies layout groups and scroll view positions, so what is
//   drawn is laid out.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class Graphic;
class Selectable;
class ScrollRect;
class UiRect;

class UiInput : public Module {
  public:
    static constexpr float DragThreshold = 10;  // reference pixels

    // Also answers Input::ScreenPositionOf for the scripted "click PATH".
    explicit UiInput(World& world);
    void BeginFrame() override;
    void Animate(float scaledDelta, float realDelta) override;
    int Order() const override { return 200; }

    // Where an interface element is drawn: the centre of its rectangle in screen pixels
    // (bottom-left origin), or nothing when it is inactive or not on a canvas. Used by the
    // scripted "click PATH" input.
    static std::optional<Vec2> ScreenPositionOf(const Entity& entity);
    // The topmost raycast graphic under a screen point, or nullptr.
    static Graphic* GraphicAt(World& world, Vec2 screenPixels);
    // Lays out every canvas, layout group and scroll view now.
    [[gnu::noinline]] static void LayoutAll(World& world);
    // The Selectable the pointer hovers at a canvas-space point, or nullptr.
    Selectable* HoverAt(Vec2 canvasPoint);

  private:
    // The pointer's routing, kept out of BeginFrame so that a frame without an interface runs
    // only its test.
    [[gnu::noinline]] void RoutePointer();
    void Press(Vec2 canvasPoint);
    void Hold(Vec2 canvasPoint);
    void Release(Vec2 canvasPoint);
    void UpdateHover(Vec2 canvasPoint);
    // Whether the point is on one of the hover targets (listed again first if the interface changed).
    bool OnHoverTarget(Vec2 canvasPoint);

    World& world_;
    Ref<Entity> pressed_;
    Ref<Selectable> pressedSelectable_;
    Ref<ScrollRect> pressedScroll_;
    Ref<Selectable> hovered_;
    Vec2 pressPoint_{0, 0};
    Vec2 lastPoint_{0, 0};
    bool dragging_ = false;
    // Where and after which interface change the hover test last ran.
    std::optional<Vec2> hoverPoint_;
    uint64_t hoverChanges_ = 0;
    struct HoverTarget {
        Ref<Graphic> graphic;
        Ref<UiRect> rect;
    };
    std::vector<HoverTarget> hoverTargets_;
    std::optional<uint64_t> hoverTargetsChanges_;  // the interface change they were listed after
};

}  // namespace engine
