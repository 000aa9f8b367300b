/*
 * Draws textures, text lines and plain shapes through one SDL renderer, and keeps three caches of
 * the textures it makes: for sprites, for render textures and for text lines. A frame runs from
 * BeginFrame through lookups (TextureOf, Line) and draws (Quad, Triangles) to EndFrame, which
 * advances the frame count and clears out stale cache entries. Textures handed out stay owned by
 * the caches, so callers must not destroy them or keep them past EndFrame. Sprites and render
 * textures are held weakly, so a cached texture does not keep its source alive.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/SdlTtf.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

namespace {
// Text lines not drawn for this many frames give their texture back.
constexpr uint64_t kLineKeepFrames = 300;
}  // namespace

// The blend mode set here governs plain fills; textures get their own when they are made. The size
// is read now so that Width and Height hold before the first BeginFrame.
Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
}

// Textures go before the renderer: destroying an SDL renderer frees its textures too, which would
// leave these pointers dangling.
Renderer::~Renderer() {
    for (auto& [k, e] : sprites_) SDL_DestroyTexture(e.texture);
    for (auto& [k, e] : targets_) SDL_DestroyTexture(e.texture);
    for (auto& [k, e] : lines_) SDL_DestroyTexture(e.line.texture);
    SDL_DestroyRenderer(renderer_);
}

// Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
SDL_Color Renderer::ToSdl(const Color& c) {
    auto byte = [](float v) { return static_cast<Uint8>(v <= 0 ? 0 : (v >= 1 ? 255 : v * 255.0f + 0.5f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void Renderer::BeginFrame(const Color& background) {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    drawCalls_ = 0;
    // A clip left set by the last frame must not cut into this one.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color c = ToSdl(background);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

void Renderer::EndFrame() {
    ++frame_;
    DropExpired();
}

// Called from EndFrame after the count has moved on. erase returns the next entry, so the
// iterators advance by hand only when nothing was removed.
void Renderer::DropExpired() {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (it->second.owner.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        auto owner = it->second.owner.lock();
        // A render texture that was released but is still referenced loses its texture as well;
        // TextureOf makes a new one if it is created again.
        if (!owner || !owner->IsCreated()) {
            SDL_DestroyTexture(it->second.texture);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = lines_.begin(); it != lines_.end();) {
        // A line last used in frame 10 is kept while the count is at most 310 and dropped at 311.
        if (it->second.lastFrame + kLineKeepFrames < frame_) {
            SDL_DestroyTexture(it->second.line.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* Renderer::TextureOf(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite) return nullptr;
    auto it = sprites_.find(sprite.get());
    if (it != sprites_.end()) {
        // The map key is a bare address, so the weak owner proves that the entry belongs to this
        // sprite: a dead owner locks to null and doesn't match.
        if (it->second.owner.lock() == sprite) return it->second.texture;
        // The address was reused by a new picture.
        SDL_DestroyTexture(it->second.texture);
        sprites_.erase(it);
    }
    // Asking for the surface may decode the picture here, or wait for a decode already started.
    auto* pixels = static_cast<SDL_Surface*>(sprite->Surface().get());
    if (!pixels) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, pixels);
    if (!t) {
        Log::Error("Picture '" + sprite->path + "' couldn't be made a texture: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    sprites_[sprite.get()] = {sprite, t};
    return t;
}

SDL_Texture* Renderer::TextureOf(const std::shared_ptr<RenderTexture>& target) {
    if (!target || !target->IsCreated()) return nullptr;
    auto it = targets_.find(target.get());
    if (it != targets_.end() && it->second.owner.lock() != target) {
        SDL_DestroyTexture(it->second.texture);
        targets_.erase(it);
        it = targets_.end();
    }
    if (it == targets_.end()) {
        // The format matches the buffer's 32-bit pixels, alpha in the top byte; streaming access
        // suits repeated uploads.
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           target->Width(), target->Height());
        if (!t) {
            Log::Error(std::string("A render texture couldn't be made: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // Starting one version behind makes the check below upload the pixels on first use.
        it = targets_.emplace(target.get(), TargetEntry{target, t, target->version - 1}).first;
    }
    TargetEntry& e = it->second;
    const size_t need = static_cast<size_t>(target->Width()) * static_cast<size_t>(target->Height());
    // Uploads only after a change. A buffer too small for the size is skipped, as SDL would read
    // past its end; the old version is then kept, so a later call tries again.
    if (e.version != target->version && target->pixels.size() >= need) {
        SDL_UpdateTexture(e.texture, nullptr, target->pixels.data(), target->Width() * 4);
        e.version = target->version;
    }
    return e.texture;
}

Renderer::TextLine Renderer::Line(const Font& font, int pixelSize, const std::string& text) {
    if (text.empty()) return {};
    auto key = std::make_tuple(font.path, pixelSize, text);
    if (auto it = lines_.find(key); it != lines_.end()) {
        // Use keeps the line alive for another stretch of frames.
        it->second.lastFrame = frame_;
        return it->second.line;
    }
    auto* handle = static_cast<TTF_Font*>(font.Handle(pixelSize));
    std::string error;
    const SdlTtf* ttf = handle ? LoadSdlTtf(error) : nullptr;  // loaded, as the font opened
    if (!ttf) return {};
    // Rendered white, so that one cached texture serves any text colour through tinting.
    SDL_Surface* s = ttf->RenderUTF8_Blended(handle, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return {};
    TextLine line;
    line.texture = SDL_CreateTextureFromSurface(renderer_, s);
    line.width = s->w;
    line.height = s->h;
    SDL_FreeSurface(s);
    if (!line.texture) return {};
    SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    lines_[key] = {line, frame_};
    return line;
}

namespace {
bool Same(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}
}  // namespace

namespace {
// The texture rectangle the uv corners name, and whether they run against the texture's axes.
bool SourceRect(SDL_Texture* texture, const Vec2 t[4], SDL_Rect& src, bool& flipU, bool& flipV) {
    // The uv rectangle must be axis-aligned: u along the bottom edge, v along the left one.
    if (!Same(t[0].x, t[3].x) || !Same(t[1].x, t[2].x) || !Same(t[0].y, t[1].y) || !Same(t[2].y, t[3].y))
        return false;
    // Texture coordinates run 0..1 with v downwards and are scaled to whole texels. With a texture
    // 200 wide, u from 0.75 (left) to 0.25 (right) gives x 50, width 100 and flipU set.
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    float u0 = std::min(t[0].x, t[1].x), v0 = std::min(t[3].y, t[0].y);
    src = {static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
           static_cast<int>(std::lround(std::fabs(t[1].x - t[0].x) * tw)),
           static_cast<int>(std::lround(std::fabs(t[0].y - t[3].y) * th))};
    flipU = t[0].x > t[1].x;
    flipV = t[3].y > t[0].y;
    return true;
}
}  // namespace

void Renderer::Quad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uv[4], const Color& color) {
    SDL_Color c = ToSdl(color);
    // Fully transparent quads are dropped before they count as a draw call.
    if (c.a == 0) return;
    ++drawCalls_;
    const Vec2 *p = corners, *t = uv;
    // Upright rectangles take the blitter's path (much faster in software).
    bool upright = Same(p[0].x, p[3].x) && Same(p[1].x, p[2].x) && Same(p[0].y, p[1].y) && Same(p[2].y, p[3].y);
    if (upright && !texture) {
        SDL_FRect dst{std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::fabs(p[1].x - p[0].x),
                      std::fabs(p[3].y - p[0].y)};
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    // A rectangle turned in the screen plane is a rotated copy of the texture; other shapes are
    // triangles. Along the bottom edge (p0 to p1) runs the texture's u axis, down the left edge
    // (p3 to p0) its v axis.
    const Vec2 across = p[1] - p[0], down = p[0] - p[3];
    const float w = glm::length(across), h = glm::length(down);
    // The sides count as perpendicular when the cosine between them is under 0.001, whatever the
    // quad's size; the last two tests check that the upper-right corner closes the rectangle.
    const bool rectangle = w > 0 && h > 0 && std::fabs(glm::dot(across, down)) < 1e-3f * w * h &&
                           Same(p[2].x, p[1].x - down.x) && Same(p[2].y, p[1].y - down.y);
    SDL_Rect src;
    bool flipU = false, flipV = false;
    if (texture && (upright || rectangle) && SourceRect(texture, t, src, flipU, flipV)) {
        if (src.w <= 0 || src.h <= 0) return;
        SDL_FRect dst;
        double angle = 0;
        if (upright) {
            dst = {std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), w, h};
            // Toggled rather than set: a picture mirrored both in its uv and in its corners comes
            // out unmirrored.
            if (p[0].x > p[1].x) flipU = !flipU;  // drawn right to left
            if (p[3].y > p[0].y) flipV = !flipV;  // drawn upside down
        } else {
            // Turned clockwise on screen (y down) by the angle of the bottom edge; a mirrored
            // corner order flips the picture vertically.
            if (across.x * down.y - across.y * down.x < 0) flipV = !flipV;
            // SDL turns the copy about the centre of dst, so the unturned rectangle is laid around
            // the quad's own centre. A bottom edge pointing straight down the screen, (0, 50),
            // gives 90 degrees.
            const Vec2 centre = (p[0] + p[2]) * 0.5f;
            dst = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
            angle = glm::degrees(std::atan2(across.y, across.x));
        }
        int flip = (flipU ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
        // The tint is state kept on the shared texture, so it is set again before each copy.
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Reached by skewed shapes, turned plain colour and uv that isn't axis-aligned. The two
    // triangles share the diagonal from p0 to p2.
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{p[i].x, p[i].y}, c, {t[i].x, t[i].y}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, idx, 6);
}

// Takes three indices into the vertices per triangle; empty input is neither drawn nor counted.
void Renderer::Triangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                         const std::vector<int>& indices) {
    if (vertices.empty() || indices.empty()) return;
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    ++drawCalls_;
}

// Holds for later draws until the next call or BeginFrame.
void Renderer::SetClip(const SDL_Rect* rect) {
    SDL_RenderSetClipRect(renderer_, rect);
}

}  // namespace engine
