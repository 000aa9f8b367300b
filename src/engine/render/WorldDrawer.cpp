/*
 * Collect gathers the drawable components into one sorted list, AddPictures reads the pictures
 * from it, and Draw walks it in order and picks the drawing method by component type. Pictures and
 * texts are built as quads in the entity's local space, taken to the world by its transform and to
 * pixels by WorldView::ToScreen, while line points are used as world positions directly. The list
 * holds plain component pointers, so it must be collected again once a component in it may have
 * been destroyed.
 */
#include "engine/render/WorldDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextOutline.h"

namespace engine {

WorldView WorldView::Of(const Camera& camera, int width, int height) {
    WorldView v;
    const Transform& t = camera.GetTransform();
    Vec3 p = t.Position();
    v.cameraPosition = {p.x, p.y};
    float radians = glm::radians(EulerZ(t.Rotation()));
    v.cosAngle = std::cos(radians);
    v.sinAngle = std::sin(radians);
    v.width = static_cast<float>(width);
    v.height = static_cast<float>(height);
    // The orthographic size is half the visible height in world units: 5 on a 1080 pixel high
    // screen gives 108 pixels per unit. The floor keeps the division finite for a zero or negative
    // size.
    float size = camera.orthographicSize > 1e-6f ? camera.orthographicSize : 1e-6f;
    v.pixelsPerUnit = v.height / (2 * size);
    return v;
}

// World y points up and screen y down, hence the minus on cy. With an unrotated camera at the
// origin, 108 pixels per unit and a 1920 by 1080 screen, (1, 2) lands at (1068, 324).
Vec2 WorldView::ToScreen(const Vec3& world) const {
    float dx = world.x - cameraPosition.x, dy = world.y - cameraPosition.y;
    // Into the camera's frame (rotate by minus its angle).
    float cx = dx * cosAngle + dy * sinAngle;
    float cy = -dx * sinAngle + dy * cosAngle;
    return {width / 2 + cx * pixelsPerUnit, height / 2 - cy * pixelsPerUnit};
}

// Rebuilt from the sine and cosine, so the result lies between -180 and 180: a camera turned by
// 270 degrees reports -90.
float WorldView::CameraDegrees() const {
    return glm::degrees(std::atan2(sinAngle, cosAngle));
}

void WorldDrawer::Collect(const World& world) {
    items_.clear();
    for (const auto& e : world.Entities()) {
        if (!e->ActiveInHierarchy()) continue;
        for (const auto& c : e->Components()) {
            if (!c->Enabled()) continue;
            if (auto* s = ComponentCast<SpriteRenderer>(c.get()))
                items_.push_back({s, s->sortingLayer, s->orderInLayer});
            else if (auto* l = ComponentCast<LineRenderer>(c.get()))
                items_.push_back({l, l->sortingLayer, l->orderInLayer});
            else if (auto* t = ComponentCast<TextMesh>(c.get()))
                items_.push_back({t, t->sortingLayer, t->orderInLayer});
        }
    }
    // Entities are kept in creation order, so a stable sort leaves ties in creation order.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // Order counts only within a layer: layer 0 with order 99 is still drawn before layer 1
        // with order 0.
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
}

// Appends without clearing, and a picture shared by several entities is added once for each of
// them.
void WorldDrawer::AddPictures(std::vector<const Sprite*>& pictures) const {
    for (const Item& item : items_)
        if (auto* s = ComponentCast<SpriteRenderer>(item.component); s && s->sprite) pictures.push_back(s->sprite.get());
}

void WorldDrawer::Draw(Renderer& renderer, const WorldView& view,
                       const std::function<bool(int)>& layerFilter) {
    for (const Item& item : items_) {
        // Skipped items stay in the list, so one Collect can serve several Draw calls with
        // different filters.
        if (!layerFilter(item.layer)) continue;
        if (auto* s = ComponentCast<SpriteRenderer>(item.component))
            DrawSprite(renderer, view, *s);
        else if (auto* l = ComponentCast<LineRenderer>(item.component))
            DrawLine(renderer, view, *l);
        else if (auto* t = ComponentCast<TextMesh>(item.component))
            DrawText(renderer, view, *t);
    }
}

void WorldDrawer::DrawSprite(Renderer& r, const WorldView& view, SpriteRenderer& s) {
    SDL_Texture* texture = r.TextureOf(s.sprite);
    if (!texture) return;
    Vec2 half = s.DrawnSize() * 0.5f;
    const Transform& t = s.GetTransform();
    // Corners run from bottom left through bottom right and top right to top left; the uv array
    // must keep the same order.
    const Vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = view.ToScreen(t.TransformPoint(Vec3(local[i], 0)));
    // Flipping swaps texture coordinates instead of corners, so the quad keeps its place. v is 0
    // at the top of the picture, which is why the bottom corners take vBottom, 1 when unflipped.
    float u0 = s.flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    float vTop = s.flipY ? 1.0f : 0.0f, vBottom = 1.0f - vTop;
    const Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    r.Quad(texture, corners, uv, s.color);
}

// Builds a ribbon with two vertices per point, one on each side, and sends it as a single
// untextured triangle list.
void WorldDrawer::DrawLine(Renderer& r, const WorldView& view, LineRenderer& l) {
    // Screen points without repeats (a repeated point has no direction).
    std::vector<Vec2> pts;
    pts.reserve(l.points.size());
    for (const Vec3& p : l.points) {
        Vec2 s = view.ToScreen(p);
        if (pts.empty() || glm::length(s - pts.back()) > 1e-3f) pts.push_back(s);
    }
    if (pts.size() < 2) return;
    std::vector<float> along(pts.size(), 0);
    // Width and colour follow the length along the line, not the point number: points at 0, 10 and
    // 40 pixels give the middle one t = 0.25.
    for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
    const float total = along.back();
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(pts.size() * 2);
    for (size_t i = 0; i < pts.size(); ++i) {
        float t = total > 0 ? along[i] / total : 0;
        Vec2 dirIn = i > 0 ? glm::normalize(pts[i] - pts[i - 1]) : Vec2(0);
        Vec2 dirOut = i + 1 < pts.size() ? glm::normalize(pts[i + 1] - pts[i]) : Vec2(0);
        Vec2 dir = dirIn + dirOut;
        // On an exact turn back the two directions cancel out, and normalizing their zero sum
        // would give NaN corners.
        if (glm::length(dir) < 1e-4f) dir = i + 1 < pts.size() ? dirOut : dirIn;  // a turn back
        dir = glm::normalize(dir);
        Vec2 normal(-dir.y, dir.x);
        // Keep the width at joints, but don't let sharp turns spike.
        Vec2 segNormal = i + 1 < pts.size() ? Vec2(-dirOut.y, dirOut.x) : Vec2(-dirIn.y, dirIn.x);
        // The dot product is the cosine of half the turn, so dividing by it widens the joint: a
        // right angle gives 0.707 and a half width 1.41 times as large. The floor of 0.5 limits
        // this to twice the width.
        float miter = std::max(std::fabs(glm::dot(normal, segNormal)), 0.5f);
        float halfWidth =
            (l.startWidth + (l.endWidth - l.startWidth) * t) * view.pixelsPerUnit * 0.5f / miter;
        SDL_Color c = Renderer::ToSdl(l.colorGradient.Evaluate(t));
        Vec2 a = pts[i] + normal * halfWidth, b = pts[i] - normal * halfWidth;
        vertices.push_back({{a.x, a.y}, c, {0, 0}});
        vertices.push_back({{b.x, b.y}, c, {0, 0}});
        if (i > 0) {
            int k = static_cast<int>(i) * 2;
            // Two triangles join this point's pair of vertices to the previous pair: for i = 1
            // they are 0, 1, 2 and 1, 3, 2.
            indices.insert(indices.end(), {k - 2, k - 1, k, k - 1, k + 1, k});
        }
    }
    r.Triangles(nullptr, vertices, indices);
}

void WorldDrawer::DrawText(Renderer& r, const WorldView& view, TextMesh& tm) {
    if (tm.text.empty() || tm.fontSize <= 0 || tm.characterSize <= 0) return;
    const Font& font = tm.font ? *tm.font : *Font::Default();
    const Transform& t = tm.GetTransform();
    const float em = tm.fontSize * tm.characterSize;  // world units
    const float onScreen = em * view.pixelsPerUnit * std::fabs(t.LossyScale().y);
    // Glyphs are drawn at about their size on screen to stay sharp. fontSize 48 with characterSize
    // 0.1 is 4.8 units, or 518 pixels at 108 per unit and scale 1, which is clamped to 512.
    const int px = std::clamp(static_cast<int>(std::lround(onScreen)), 1, 512);
    // Dividing by the clamped pixel size keeps the text's world size independent of the font size
    // chosen: 4.8 / 512 = 0.009375 units per pixel.
    const float unitsPerPixel = em / static_cast<float>(px);
    TextLayout layout = LayOutText(font, px, {{tm.text, tm.color}}, 0);
    // Local y points up, so the first line starts half the height above the entity and later lines
    // step down.
    float top = layout.Height() * 0.5f;
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        const auto& line = layout.lines[li];
        // Each line is aligned by its own width, so centred lines of different lengths share a
        // middle.
        float left = tm.alignment == TextAlignment::Left    ? 0.0f
                     : tm.alignment == TextAlignment::Right ? -static_cast<float>(line.width)
                                                            : -line.width * 0.5f;
        float lineTop = top - static_cast<float>(li * layout.lineHeight);
        for (const auto& seg : line.segments) {
            Renderer::TextLine tex = r.Line(font, px, seg.text);
            if (!tex.texture) continue;
            float x0 = left + seg.x, x1 = x0 + tex.width;
            float y1 = lineTop, y0 = lineTop - tex.height;
            const Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            Vec2 corners[4];
            for (int i = 0; i < 4; ++i)
                corners[i] = view.ToScreen(t.TransformPoint(Vec3(local[i] * unitsPerPixel, 0)));
            const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            DrawTextOutline(r, tex.texture, corners, uv, {tm.outlineColor, tm.outlineWidth}, seg.color.a, px,
                            tm.fontSize);
            r.Quad(tex.texture, corners, uv, seg.color);
        }
    }
}

}  // namespace engine
