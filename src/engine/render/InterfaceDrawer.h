#pragma once
// Draws the interface: every root canvas (a canvas with no canvas above it), by sort order,
// then creation order; within a canvas the active elements in hierarchy order, children over
// their parents. Images, raw images and texts are drawn when enabled. A scroll view's viewport
// clips what lies under it. Elements are placed through their transforms (canvas space, see
// UiRect.h), so rotation and scale turn and scale their children too.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextLayout.h"

struct SDL_Rect;
struct SDL_Texture;

namespace engine {

class Canvas;
class Entity;
class Image;
class RawImage;
class Renderer;
class Sprite;
class Text;
class Transform;
class UiRect;
class World;

class InterfaceDrawer {
  public:
    // Gathers this frame's root canvases in drawing order.
    void Collect(const World& world);
    // Draws the canvases whose sort order passes `filter`.
    void Draw(Renderer& renderer, const std::function<bool(int)>& filter);
    // Adds the pictures the collected canvases show (before they are drawn).
    void AddPictures(std::vector<const Sprite*>& pictures) const;
    // Elements drawn since Collect (for tests and benchmarks).
    int DrawnElements() const { return drawn_; }
    const std::vector<Canvas*>& Canvases() const { return canvases_; }

  private:
    // An element's rectangle: maps its own 0..1 coordinates (x right, y up) to screen pixels.
    struct Frame {
        const Transform* transform = nullptr;
        Vec2 lo{0, 0}, size{0, 0};  // the rectangle about the pivot, in the element's own units
        float scale = 1;            // reference pixels to screen pixels
        int screenHeight = 0;
        Vec2 ToScreen(const Vec2& normalized) const { return LocalToScreen(lo + normalized * size); }
        Vec2 LocalToScreen(const Vec2& local) const;
        float AreaOnScreen() const;  // in square pixels
    };
    Frame FrameOf(Entity& e, const UiRect& rect) const;
    void AddPictures(Entity& e, std::vector<const Sprite*>& pictures) const;
    void DrawTree(Renderer& r, Entity& e, const SDL_Rect* clip);
    void DrawImage(Renderer& r, const Frame& f, Image& image);
    void DrawSliced(Renderer& r, const Frame& f, const Image& image, SDL_Texture* texture, const Vec2& hi);
    void DrawRawImage(Renderer& r, const Frame& f, RawImage& image);
    void DrawText(Renderer& r, const Frame& f, Text& text);
    const TextLayout& LayoutFor(const Text& text, int px, int wrapWidth);

    std::vector<Canvas*> canvases_;
    std::vector<Entity*> viewports_;
    float scale_ = 1;
    int screenHeight_ = 0;
    int drawn_ = 0;
    uint64_t frame_ = 0;
    struct CachedLayout {
        TextLayout layout;
        uint64_t lastFrame = 0;
    };
    std::map<std::string, CachedLayout> layouts_;
};

}  // namespace engine
