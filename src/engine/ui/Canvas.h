#pragma once
// A root of interface elements laid out on the 1920x1080 reference, scaled to the window so
// that all of the reference area is on screen. Higher sort orders draw on top.
//
// Canvas space is described in UiRect.h: reference pixels, origin at the bottom-left of the
// screen, y up. A root canvas's rectangle fills the screen: Size() = screen pixels / ScaleFactor(),
// which is exactly 1920x1080 on a 16:9 screen, wider (same height) on wider screens and taller
// (same width) on narrower ones, so elements anchored to a corner stay at that corner.
//
// Screen pixels here have the origin at the bottom-left, y up, like Input::MousePosition();
// a renderer drawing top-down flips y itself (screen y down = screen height - y).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Component {
  public:
    static constexpr float ReferenceWidth = 1920;
    static constexpr float ReferenceHeight = 1080;
    int sortOrder = 0;

    Canvas();

    // Scale from reference pixels to screen pixels for the current screen size:
    // min(w / 1920, h / 1080).
    static float ScaleFactor();
    static float ScaleFactorFor(Vec2 screenPixels);
    // The current screen size in pixels (the reference size when none is known).
    static Vec2 ScreenSize();
    // The rectangle of a root canvas on the current screen, in reference pixels.
    static Vec2 CanvasSizeFor(Vec2 screenPixels);
    // Canvas-space point to screen pixels (bottom-left origin), and back.
    static Vec2 CanvasToScreen(Vec2 canvasPoint);
    static Vec2 ScreenToCanvas(Vec2 screenPixels);

    // This canvas's rectangle size as laid out (follows the screen; see the UI module).
    Vec2 Size() const { return size_; }
    // Whether this canvas has no Canvas above it (only root canvases lay out and sort).
    bool IsRoot() const;
    // Keeps the root canvas's entity at the centre of its rectangle and, when the screen
    // size changed, re-lays its elements so their anchored positions are kept.
    void Relayout();

    void Awake() override;

  private:
    Vec2 size_;
};

}  // namespace engine
