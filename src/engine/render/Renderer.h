#pragma once
// Drawing onto one SDL renderer: textures of pictures, render textures and text lines made on
// first use and owned here (destroyed with the renderer, never left dangling), and the
// primitives the world and interface drawing are built from.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class RenderTexture;

class Renderer {
  public:
    // Takes ownership of `renderer`.
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* Sdl() const { return renderer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Starts a frame: reads the output size and clears to `background`.
    void BeginFrame(const Color& background);
    // Ends a frame: forgets text lines not drawn for a while.
    void EndFrame();

    SDL_Texture* TextureOf(const std::shared_ptr<Sprite>& sprite);
    SDL_Texture* TextureOf(const std::shared_ptr<RenderTexture>& texture);

    struct TextLine {
        SDL_Texture* texture = nullptr;  // white; tinted by the vertex colour
        int width = 0;
        int height = 0;
    };
    // One line of text at a pixel size (null texture for empty text or a font that won't open).
    TextLine Line(const Font& font, int pixelSize, const std::string& text);

    // A quad with corners in screen pixels (lower-left, lower-right, upper-right, upper-left)
    // and their texture coordinates; no texture draws plain colour.
    void Quad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uv[4], const Color& color);
    // Triangles with one colour per vertex.
    void Triangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                   const std::vector<int>& indices);

    // Clipping to a screen rectangle (pixels, top-left origin); null clears it.
    void SetClip(const SDL_Rect* rect);

    // Draw calls since the frame began (for tests and benchmarks).
    int DrawCalls() const { return drawCalls_; }
    size_t CachedTextures() const { return sprites_.size() + targets_.size() + lines_.size(); }

    static SDL_Color ToSdl(const Color& c);

  private:
    struct SpriteEntry {
        std::weak_ptr<Sprite> owner;
        SDL_Texture* texture = nullptr;
    };
    struct TargetEntry {
        std::weak_ptr<RenderTexture> owner;
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
    };
    struct LineEntry {
        TextLine line;
        uint64_t lastFrame = 0;
    };
    void DropExpired();

    SDL_Renderer* renderer_;
    int width_ = 0;
    int height_ = 0;
    uint64_t frame_ = 0;
    int drawCalls_ = 0;
    std::map<const Sprite*, SpriteEntry> sprites_;
    std::map<const RenderTexture*, TargetEntry> targets_;
    std::map<std::tuple<std::string, int, std::string>, LineEntry> lines_;
};

}  // namespace engine
