/*
 * Turns trees of interface elements into textured quads and triangles for a Renderer. Collect runs
 * first in a frame: it rebuilds the lists of canvases and viewports that Draw and AddPictures
 * read, and Draw may then run several times with different filters. DrawTree walks a canvas, gives
 * an element with a UiRect a Frame, and hands its enabled components to the drawing method of
 * their kind. Those methods work in fractions or units of the rectangle and turn corners into
 * screen pixels last, which is where rotation, scale and the flip of the y axis come in. Text
 * layouts outlive the frame in a cache that Collect prunes.
 */
#include "engine/render/InterfaceDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextOutline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widgets.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Counted in calls of Collect: a layout last used in frame 10 survives frame 310 and is dropped in
// frame 311.
constexpr uint64_t kLayoutKeepFrames = 300;

Color Tinted(const Color& c, const Color& tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

// The search starts at the parent, so an entity's own canvas doesn't count. A nested canvas is
// drawn as part of its root's tree, and its own sort order plays no part.
bool HasCanvasAbove(const Entity& e) {
    for (Entity* p = e.Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

// Points of the rectangle (0..1 on each axis) swept clockwise from the top centre by `amount`.
std::vector<Vec2> RadialFan(float amount, float aspect) {
    // The centre comes first, as the point all the fan's triangles share; the others follow
    // clockwise along the edge. A square at 0.5 gives the centre, (0.5, 1), (1, 1), (1, 0) and
    // (0.5, 0).
    std::vector<Vec2> out{{0.5f, 0.5f}};
    const float end = amount * 2 * kPi;
    // Angles (clockwise from up) of the corners, for a rectangle of this aspect.
    const float a = std::atan2(aspect, 1.0f);  // to the top-right corner
    std::vector<float> angles{0};
    // Corners inside the sweep need points of their own, or a straight line between its ends would
    // cut them off. A corner exactly at the end is left to the push below, so it isn't added
    // twice.
    for (float corner : {a, kPi - a, kPi + a, 2 * kPi - a})
        if (corner < end) angles.push_back(corner);
    angles.push_back(end);
    for (float angle : angles) {
        // Onto the edge of a rectangle of half-size (aspect, 1).
        float dx = std::sin(angle), dy = std::cos(angle);
        // The distance to the nearer of the upright and the level side in this direction. A
        // direction almost parallel to a side would divide by nearly zero, so that side counts as
        // very far away.
        float reach = std::min(std::fabs(dx) > 1e-6f ? aspect / std::fabs(dx) : 1e9f,
                               std::fabs(dy) > 1e-6f ? 1.0f / std::fabs(dy) : 1e9f);
        out.push_back({0.5f + dx * reach / (2 * aspect), 0.5f + dy * reach / 2});
    }
    return out;
}

}  // namespace

void InterfaceDrawer::Collect(const World& world) {
    canvases_.clear();
    viewports_.clear();
    drawn_ = 0;
    ++frame_;
    // DrawTree works by entity, so only the canvas GetComponent returns counts: a second one on
    // the same entity would draw the tree twice.
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->GetEntity().GetComponent<Canvas>() == c && !HasCanvasAbove(c->GetEntity())) canvases_.push_back(c);
    // DrawTree recognises a viewport by its entity's address, so the list has to be rebuilt along
    // with the canvases.
    for (ScrollRect* s : world.FindObjectsOfType<ScrollRect>())
        if (s->viewport) viewports_.push_back(&s->viewport->GetEntity());
    // A stable sort, so canvases of equal sort order keep the order in which the world lists them.
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        if (it->second.lastFrame + kLayoutKeepFrames < frame_)
            it = layouts_.erase(it);
        else
            ++it;
    }
}

void InterfaceDrawer::Draw(Renderer& renderer, const std::function<bool(int)>& filter) {
    // FrameOf copies these two into each Frame, so they must be set before any tree is walked.
    scale_ = Canvas::ScaleFactor();
    screenHeight_ = renderer.Height();
    for (Canvas* c : canvases_) {
        if (!filter(c->sortOrder)) continue;
        DrawTree(renderer, c->GetEntity(), nullptr);
    }
    renderer.SetClip(nullptr);
}

// Canvas y grows upwards and screen y downwards. At scale 2 on a screen 1000 pixels high, canvas
// point (100, 50) lands on pixel (200, 900).
Vec2 InterfaceDrawer::Frame::LocalToScreen(const Vec2& local) const {
    Vec3 c = transform->TransformPoint({local.x, local.y, 0});
    return {c.x * scale, static_cast<float>(screenHeight) - c.y * scale};
}

float InterfaceDrawer::Frame::AreaOnScreen() const {
    // The rectangle's two sides as screen vectors; their cross product is the area even when it is
    // turned. It is zero as soon as either side has shrunk to nothing.
    const Vec2 o = ToScreen({0, 0}), x = ToScreen({1, 0}) - o, y = ToScreen({0, 1}) - o;
    return std::fabs(x.x * y.y - x.y * y.x);
}

InterfaceDrawer::Frame InterfaceDrawer::FrameOf(Entity& e, const UiRect& rect) const {
    // The transform's origin is the pivot, so the lower left corner lies at minus pivot times
    // size: a 200 by 100 rectangle with pivot (0.5, 0.5) starts at (-100, -50).
    return {&e.GetTransform(), -rect.pivot * rect.RectSize(), rect.RectSize(), scale_, screenHeight_};
}

void InterfaceDrawer::AddPictures(std::vector<const Sprite*>& pictures) const {
    for (Canvas* c : canvases_) AddPictures(c->GetEntity(), pictures);
}

// What DrawTree and DrawImage draw, without drawing.
void InterfaceDrawer::AddPictures(Entity& e, std::vector<const Sprite*>& pictures) const {
    UiRect* rect = e.GetComponent<UiRect>();
    // Before a Draw, the scale and screen height are those of the previous one, or their defaults.
    // The test holds anyway: the height cancels out of the area, and any scale but zero leaves a
    // non-zero area non-zero.
    if (rect && FrameOf(e, *rect).AreaOnScreen() != 0) {
        for (const auto& c : e.Components()) {
            auto* img = c->Enabled() ? ComponentCast<Image>(c.get()) : nullptr;
            if (img && img->sprite) pictures.push_back(img->sprite.get());
        }
    }
    // The children are visited even when this rectangle is empty: one of size zero can still hold
    // children with a size of their own.
    for (Entity* child : e.Children())
        if (child->ActiveSelf()) AddPictures(*child, pictures);
}

void InterfaceDrawer::DrawTree(Renderer& r, Entity& e, const SDL_Rect* clip) {
    UiRect* rect = e.GetComponent<UiRect>();
    Frame f;
    if (rect) {
        f = FrameOf(e, *rect);
        for (const auto& c : e.Components()) {
            if (!c->Enabled()) continue;
            if (auto* img = ComponentCast<Image>(c.get()))
                DrawImage(r, f, *img);
            else if (auto* raw = ComponentCast<RawImage>(c.get()))
                DrawRawImage(r, f, *raw);
            else if (auto* text = ComponentCast<Text>(c.get()))
                DrawText(r, f, *text);
        }
    }
    // Lives in this call because childClip may point to it; the recursion below ends before it
    // goes.
    SDL_Rect inner;
    const SDL_Rect* childClip = clip;
    // Checked after the element's own components are drawn, so a viewport's own picture is clipped
    // only by what lies above it.
    if (rect && std::find(viewports_.begin(), viewports_.end(), &e) != viewports_.end()) {
        // A clip is an upright rectangle, so a turned viewport clips to the box around its four
        // corners.
        Vec2 lo(1e30f), hi(-1e30f);
        for (Vec2 n : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
            Vec2 p = f.ToScreen(n);
            lo = glm::min(lo, p), hi = glm::max(hi, p);
        }
        inner = {static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)),
                 static_cast<int>(std::ceil(hi.x - lo.x)), static_cast<int>(std::ceil(hi.y - lo.y))};
        // Nested viewports narrow each other: the children get only what both clips share, or an
        // empty rectangle if they don't meet.
        if (clip && !SDL_IntersectRect(clip, &inner, &inner)) inner = {0, 0, 0, 0};
        childClip = &inner;
    }
    r.SetClip(childClip);
    for (Entity* child : e.Children())
        if (child->ActiveSelf()) DrawTree(r, *child, childClip);
    // Puts the caller's clip back, so the next sibling isn't drawn with this element's narrower
    // one.
    r.SetClip(clip);
}

void InterfaceDrawer::DrawImage(Renderer& r, const Frame& f, Image& image) {
    // Scaled to nothing (a panel before it opens), the rectangle shows nothing: its picture is
    // not decoded for it.
    if (f.AreaOnScreen() == 0) return;
    Vec2 origin{0, 0}, size{1, 1};  // the drawn part of the rectangle, in its 0..1 coordinates
    SDL_Texture* texture = image.sprite ? r.TextureOf(image.sprite) : nullptr;
    if (image.sprite && !texture) return;  // a picture that can't be drawn draws nothing
    // Shrinks the longer side and centres the rest. A square picture in a 300 by 100 rectangle has
    // want 1 and have 3, so size.x and origin.x are both 1/3 and it fills the middle third. The
    // zero tests guard the divisions.
    if (image.preserveAspect && image.sprite && image.sprite->height > 0 && f.size.x != 0 && f.size.y != 0) {
        float want = static_cast<float>(image.sprite->width) / image.sprite->height;
        float have = std::fabs(f.size.x / f.size.y);
        if (have > want)
            size.x = want / have, origin.x = (1 - size.x) * 0.5f;
        else
            size.y = have / want, origin.y = (1 - size.y) * 0.5f;
    }
    ++drawn_;
    auto at = [&](const Vec2& n) { return f.ToScreen(origin + n * size); };
    float amount = image.FillAmount();
    // A full picture takes the plain path whatever its fill method, so a full radial one can still
    // be nine-sliced.
    FillMethod method = amount >= 1 ? FillMethod::None : image.fillMethod;
    if (method == FillMethod::Radial360) {
        if (amount <= 0 || f.size.y * size.y == 0) return;
        std::vector<Vec2> fan = RadialFan(amount, std::fabs(f.size.x * size.x / (f.size.y * size.y)));
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        SDL_Color c = Renderer::ToSdl(image.DrawColor());
        for (const Vec2& n : fan) {
            Vec2 p = at(n);
            // Texture rows run down from the top while n.y runs up, hence 1 - n.y; the quads below
            // flip it too.
            vertices.push_back({{p.x, p.y}, c, {n.x, 1 - n.y}});
        }
        for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i)
            indices.insert(indices.end(), {0, i, i + 1});
        r.Triangles(texture, vertices, indices);
        return;
    }
    // The far corner of the filled part. A horizontal fill of 0.3 draws the left 30% of the
    // rectangle with the left 30% of the picture: it is cut, not squeezed.
    Vec2 hi{1, 1};
    if (method == FillMethod::Horizontal) hi.x = amount;
    if (method == FillMethod::Vertical) hi.y = amount;
    if (hi.x <= 0 || hi.y <= 0) return;
    // Without preserveAspect the drawn part is the whole rectangle, which DrawSliced relies on: it
    // places its cells without origin and size.
    if (image.sprite && image.sprite->HasBorder() && !image.preserveAspect) {
        DrawSliced(r, f, image, texture, hi);
        return;
    }
    const Vec2 n[4] = {{0, 0}, {hi.x, 0}, {hi.x, hi.y}, {0, hi.y}};
    Vec2 corners[4], uv[4];
    for (int i = 0; i < 4; ++i) corners[i] = at(n[i]), uv[i] = {n[i].x, 1 - n[i].y};
    r.Quad(texture, corners, uv, image.DrawColor());
}

// Nine-slicing: the picture's border keeps its own size (100 pixels of a picture at 100 pixels per
// unit are 100 canvas units), the edges stretch along one axis and the centre along both. A
// rectangle smaller than two borders shrinks them alike. A horizontal or vertical fill cuts the
// sliced picture at `hi` (fractions of the rectangle), so a filling bar shows its rounded end cap
// only once it is full.
void InterfaceDrawer::DrawSliced(Renderer& r, const Frame& f, const Image& image, SDL_Texture* texture,
                                 const Vec2& hi) {
    const Sprite& s = *image.sprite;
    const float w = std::fabs(f.size.x), h = std::fabs(f.size.y);
    if (w <= 0 || h <= 0 || s.width <= 0 || s.height <= 0) return;
    const float unit = 100.0f / s.pixelsPerUnit;
    float left = s.border.x * unit, bottom = s.border.y * unit, right = s.border.z * unit, top = s.border.w * unit;
    // With borders of 30 and 30 in a width of 40, k is 2/3 and both become 20; the centre column
    // is then empty and skipped below.
    if (left + right > w) {
        const float k = w / (left + right);
        left *= k, right *= k;
    }
    if (bottom + top > h) {
        const float k = h / (bottom + top);
        bottom *= k, top *= k;
    }
    const float pw = static_cast<float>(s.width), ph = static_cast<float>(s.height);
    // The same cell edges twice: as fractions of the rectangle here, as fractions of the picture
    // in us and vs. A 20 pixel border of a 100 pixel picture, drawn 20 units wide in 200, ends at
    // 0.1 here and at 0.2 in us.
    const float xs[4] = {0, left / w, 1 - right / w, 1};
    const float ys[4] = {0, bottom / h, 1 - top / h, 1};
    const float us[4] = {0, s.border.x / pw, 1 - s.border.z / pw, 1};
    const float vs[4] = {0, s.border.y / ph, 1 - s.border.w / ph, 1};  // upwards from the bottom row
    // Where the fill cuts a cell: its far side and the texture coordinate there.
    auto cut = [](const float* pos, const float* tex, int i, float limit, float& end, float& texEnd) {
        end = std::min(pos[i + 1], limit);
        const float span = pos[i + 1] - pos[i];
        // Keeps the texture in step with the cut: a cell from 0.1 to 0.9 showing 0.2 to 0.8, cut
        // at 0.3, ends at texture coordinate 0.35.
        texEnd = span > 0 ? tex[i] + (tex[i + 1] - tex[i]) * (end - pos[i]) / span : tex[i + 1];
    };
    for (int j = 0; j < 3; ++j) {
        if (ys[j + 1] <= ys[j] || ys[j] >= hi.y) continue;
        float y1, v1;
        cut(ys, vs, j, hi.y, y1, v1);
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || xs[i] >= hi.x) continue;
            float x1, u1;
            cut(xs, us, i, hi.x, x1, u1);
            const Vec2 n[4] = {{xs[i], ys[j]}, {x1, ys[j]}, {x1, y1}, {xs[i], y1}};
            const Vec2 uv[4] = {{us[i], 1 - vs[j]}, {u1, 1 - vs[j]}, {u1, 1 - v1}, {us[i], 1 - v1}};
            Vec2 corners[4];
            // On whole pixels, so that neighbouring cells meet without a gap or an overlap.
            for (int k = 0; k < 4; ++k) corners[k] = glm::round(f.ToScreen(n[k]));
            r.Quad(texture, corners, uv, image.DrawColor());
        }
    }
}

void InterfaceDrawer::DrawRawImage(Renderer& r, const Frame& f, RawImage& image) {
    SDL_Texture* texture = nullptr;
    // A render texture wins over a plain one. With neither, the texture stays null and the quad is
    // drawn in the image's colour alone.
    if (image.renderTexture) {
        texture = r.TextureOf(image.renderTexture);
        if (!texture) return;
    } else if (image.texture) {
        texture = r.TextureOf(image.texture);
        if (!texture) return;
    }
    ++drawn_;
    const UvRect& uv = image.uvRect;
    if (std::fabs(uv.width) < 1e-6f || std::fabs(uv.height) < 1e-6f) return;
    // Texture coordinates past 0..1 repeat the texture: one quad per repeat.
    float u0 = std::min(uv.x, uv.x + uv.width), u1 = std::max(uv.x, uv.x + uv.width);
    float v0 = std::min(uv.y, uv.y + uv.height), v1 = std::max(uv.y, uv.y + uv.height);
    // Per axis, so one image costs at most 256 quads however large its uvRect is.
    constexpr int kMaxRepeats = 16;
    // Rounded down rather than towards zero: a range from -0.5 to 0.5 has to begin in repeat -1.
    int firstU = static_cast<int>(std::floor(u0)), firstV = static_cast<int>(std::floor(v0));
    for (int cv = firstV; cv < v1 && cv < firstV + kMaxRepeats; ++cv) {
        for (int cu = firstU; cu < u1 && cu < firstU + kMaxRepeats; ++cu) {
            // The part of the range inside this repeat. With x 0.5 and width 2 the pieces are 0.5
            // to 1, 1 to 2 and 2 to 2.5, which fill the rectangle from 0 to 0.25, to 0.75 and to
            // 1.
            float a0 = std::max(u0, static_cast<float>(cu)), a1 = std::min(u1, static_cast<float>(cu + 1));
            float b0 = std::max(v0, static_cast<float>(cv)), b1 = std::min(v1, static_cast<float>(cv + 1));
            if (a1 <= a0 || b1 <= b0) continue;
            // Where this piece sits in the rectangle (0..1); negative sizes mirror.
            auto nx = [&](float u) { return (u - uv.x) / uv.width; };
            auto ny = [&](float v) { return (v - uv.y) / uv.height; };
            const Vec2 n[4] = {{nx(a0), ny(b0)}, {nx(a1), ny(b0)}, {nx(a1), ny(b1)}, {nx(a0), ny(b1)}};
            const Vec2 t[4] = {
                {a0 - cu, b0 - cv}, {a1 - cu, b0 - cv}, {a1 - cu, b1 - cv}, {a0 - cu, b1 - cv}};
            Vec2 corners[4], coords[4];
            for (int i = 0; i < 4; ++i) {
                corners[i] = f.ToScreen(n[i]);
                coords[i] = {t[i].x, 1 - t[i].y};
            }
            r.Quad(texture, corners, coords, image.DrawColor());
        }
    }
}

const TextLayout& InterfaceDrawer::LayoutFor(const Text& text, int px, int wrapWidth) {
    const Font& font = text.font ? *text.font : *Font::Default();
    const Color& c = text.color;
    // Holds everything the layout depends on, colours included, since they are stored in its
    // segments. Alignment, outline and state tint are applied while drawing and need no new
    // layout.
    std::string key = font.path + '\x1f' + std::to_string(px) + '\x1f' + std::to_string(wrapWidth) + '\x1f' +
                      (text.richText ? "r" : "p") + std::to_string(c.r) + ',' + std::to_string(c.g) + ',' +
                      std::to_string(c.b) + ',' + std::to_string(c.a) + '\x1f' + text.text;
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        std::vector<TextRun> runs;
        if (text.richText) {
            for (auto& run : Text::ParseMarkup(text.text, c)) {
                Color rc = run.color;
                // A run in the label's own colour already carries its alpha; multiplying again
                // would turn 0.5 into 0.25.
                if (!(rc == c)) rc.a *= c.a;  // a fading label fades its coloured words too
                runs.push_back({std::move(run.text), rc});
            }
        } else {
            runs.push_back({text.text, c});
        }
        it = layouts_.emplace(key, CachedLayout{LayOutText(font, px, runs, wrapWidth), frame_}).first;
    }
    it->second.lastFrame = frame_;
    // The reference stays good while other layouts are added, as a map doesn't move its entries;
    // only the pruning in Collect ends it.
    return it->second.layout;
}

void InterfaceDrawer::DrawText(Renderer& r, const Frame& f, Text& text) {
    const Vec2 min = f.lo, size = f.size;
    if (text.text.empty() || text.fontSize <= 0 || f.scale <= 0) return;
    ++drawn_;
    const Font& font = text.font ? *text.font : *Font::Default();
    // Text is laid out in screen pixels, so letters are made at the size they are shown; k below
    // brings the measures back to the element's units.
    const int px = text.PixelSize(f.scale);
    const int wrap = text.WrapWidth(size.x, f.scale);
    const TextLayout& layout = LayoutFor(text, px, wrap);
    const float k = 1.0f / f.scale;  // screen pixels to reference pixels
    const int a = static_cast<int>(text.alignment);
    // Alignments count row by row: 5 gives column 2 and row 1, the middle right.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float blockHeight = layout.Height() * k;
    // The block's upper edge, with y upwards. For a rectangle from -50 to 50 and a block 20 high
    // it is 50, 10 or -30.
    float top = row == 0   ? min.y + size.y
                : row == 1 ? min.y + (size.y + blockHeight) * 0.5f
                           : min.y + blockHeight;
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        const auto& line = layout.lines[li];
        float lineWidth = line.width * k;
        float left = column == 0   ? min.x
                     : column == 1 ? min.x + (size.x - lineWidth) * 0.5f
                                   : min.x + size.x - lineWidth;
        float lineTop = top - static_cast<float>(li * layout.lineHeight) * k;
        for (const auto& seg : line.segments) {
            Renderer::TextLine tex = r.Line(font, px, seg.text);
            if (!tex.texture) continue;
            float x0 = left + seg.x * k, x1 = x0 + tex.width * k;
            float y1 = lineTop, y0 = lineTop - tex.height * k;
            const Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            Vec2 corners[4];
            // These corners are in the element's units, not fractions, so they skip ToScreen.
            for (int i = 0; i < 4; ++i) corners[i] = f.LocalToScreen(local[i]);
            const Color tinted = Tinted(seg.color, text.stateTint);
            // Drawn before the letters so that it lies under them, and with their alpha so that
            // both fade together.
            DrawTextOutline(r, tex.texture, corners, uv, {text.outlineColor, text.outlineWidth}, tinted.a, px,
                            text.fontSize);
            r.Quad(tex.texture, corners, uv, tinted);
        }
    }
}

}  // namespace engine
