#pragma once
// Draws the world through the main camera: pictures, lines and world texts of active entities
// with enabled components, ordered by sorting layer, then order in layer, then creation order
// (z is ignored).
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Component;
class LineRenderer;
class Renderer;
class Sprite;
class SpriteRenderer;
class TextMesh;
class World;

// World to screen pixels (top-left origin) for one camera and screen size.
struct WorldView {
    Vec2 cameraPosition{0, 0};
    float cosAngle = 1, sinAngle = 0;  // the camera's rotation about z
    float pixelsPerUnit = 108;
    float width = 1920, height = 1080;

    static WorldView Of(const Camera& camera, int width, int height);
    Vec2 ToScreen(const Vec3& world) const;
    // The camera's z rotation in degrees.
    float CameraDegrees() const;
};

class WorldDrawer {
  public:
    struct Item {
        Component* component;
        int layer;
        int order;
    };
    // Gathers and sorts this frame's drawable items.
    void Collect(const World& world);
    // Draws the collected items whose sorting layer passes `layerFilter`.
    void Draw(Renderer& renderer, const WorldView& view, const std::function<bool(int)>& layerFilter);
    const std::vector<Item>& Items() const { return items_; }
    // Adds the pictures of the collected items (before they are drawn).
    void AddPictures(std::vector<const Sprite*>& pictures) const;

  private:
    void DrawSprite(Renderer& r, const WorldView& view, SpriteRenderer& s);
    void DrawLine(Renderer& r, const WorldView& view, LineRenderer& l);
    void DrawText(Renderer& r, const WorldView& view, TextMesh& t);
    std::vector<Item> items_;
};

}  // namespace engine
