/*
 * Draws pictures on the CPU in floating point and saves them as PNG. A shape is a signed distance
 * in pixels, negative inside, with a bounding box; a paint gives a colour for a point. Fill walks
 * the box, turns distance into edge coverage and passes the paint's colour to Blend. The canvas
 * stores colour multiplied by alpha: drawing multiplies on the way in, ToRgba8 divides on the way
 * out. Shape operators capture copies of their operands, so shapes nest freely. Text uses one font
 * cache for all canvases, behind a mutex.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <tuple>

namespace assetgen {

namespace {
float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
float Len(float x, float y) {
    return std::sqrt(x * x + y * y);
}

Box Grow(Box b, float d) {
    return {b.x0 - d, b.y0 - d, b.x1 + d, b.y1 + d};
}
// Joining a point to the inverted box {kHuge, kHuge, -kHuge, -kHuge} gives just that point, which
// is how the point lists below start their bounds.
Box Join(Box a, Box b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
// Boxes that do not overlap give x0 > x1 or y0 > y1; Fill then visits at most the pixels its
// padding adds.
Box Meet(Box a, Box b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
// Serves as "no limit" for boxes and as a distance far from any edge, while still fitting an int
// when Fill rounds the box.
constexpr float kHuge = 1e6f;

// Projects the point onto the line through a and b and clamps to the ends, which gives strokes
// their round caps. A segment of zero length is treated as the point a.
float SegmentDistance(float px, float py, Vec2 a, Vec2 b) {
    float bax = b.x - a.x, bay = b.y - a.y;
    float pax = px - a.x, pay = py - a.y;
    float len2 = bax * bax + bay * bay;
    float h = len2 > 0 ? Clamp01((pax * bax + pay * bay) / len2) : 0.f;
    return Len(pax - bax * h, pay - bay * h);
}
}  // namespace

// Reads 0xRRGGBB: 0xFF8000 becomes r 1, g about 0.5, b 0.
Color Rgb(uint32_t hex, float a) {
    return {((hex >> 16) & 255) / 255.f, ((hex >> 8) & 255) / 255.f, (hex & 255) / 255.f, a};
}
// Works on plain colours, not multiplied by alpha, and does not clamp t; the paints clamp it
// before calling.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The white it mixes towards carries c's own alpha, so opacity stays as it was. Darken does the
// same with black.
Color Lighten(Color c, float t) {
    return Mix(c, {1, 1, 1, c.a}, t);
}
Color Darken(Color c, float t) {
    return Mix(c, {0, 0, 0, c.a}, t);
}
Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

// The edges may be given in falling order, as Fill does to get 1 inside and 0 outside, but they
// must differ.
float SmoothStep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Each step can be undone, so distinct inputs give distinct results; 0 maps to 0.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Value noise from 0 to 1: each whole-number grid point has a hashed value, blended across its
// cell. The same x, y and seed give the same result, so pictures come out alike on each run.
float Noise(float x, float y, uint32_t seed) {
    // Floor, not a plain cast, keeps cells even below zero: -0.25 lies in cell -1 at 0.75, where a
    // cast would give cell 0 and a negative fraction.
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    auto corner = [&](int cx, int cy) {
        return Hash(static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u ^
                    Hash(seed)) /
               4294967295.f;
    };
    // Easing the fractions makes the slope zero at cell borders, so the grid does not show as
    // creases.
    float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    float a = corner(ix, iy), b = corner(ix + 1, iy), c = corner(ix, iy + 1), d = corner(ix + 1, iy + 1);
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

// Sums layers of halving strength and rising detail, then divides by the total weight to stay
// within 0 to 1: three octaves weigh 0.5, 0.25 and 0.125, 0.875 together. Needs at least one
// octave.
float Fbm(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise(x, y, seed + i * 101u) * amp;
        norm += amp;
        // A step slightly off 2 keeps the grid points of successive layers from lining up.
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

// SplitMix64, of which the upper 32 bits are returned. The state alone decides the sequence, so
// adding or removing a draw shifts all later ones from the same generator.
uint32_t Rng::Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

// Draws close to the top round up to 2^32 as a float, so hi itself can come out.
float Rng::Uniform(float lo, float hi) {
    return lo + (hi - lo) * (Next() / 4294967296.f);
}

namespace shape {
Shape Circle(float cx, float cy, float r) {
    return {[=](float x, float y) { return Len(x - cx, y - cy) - r; }, {cx - r, cy - r, cx + r, cy + r}};
}

// An estimate of the distance, exact on the outline and on the axes: with rx 10 and ry 5, the
// point 12 right of the centre has k0 1.2 and k1 0.12, giving 2.
Shape Ellipse(float cx, float cy, float rx, float ry) {
    return {[=](float x, float y) {
                float px = (x - cx), py = (y - cy);
                float k0 = Len(px / rx, py / ry);
                float k1 = Len(px / (rx * rx), py / (ry * ry));
                // At the centre both terms vanish and the quotient would be 0 / 0; the depth there
                // is the shorter radius.
                if (k1 < 1e-6f) return -std::min(rx, ry);
                return k0 * (k0 - 1.f) / k1;
            },
            {cx - rx, cy - ry, cx + rx, cy + ry}};
}

// Measures to an inner rectangle shrunk by the radius, then takes the radius off. For a square
// from 0 to 10 with radius 2 the inner half size is 3, so the middle of the right side has qx 2
// and distance 0. The radius must not exceed half the shorter side.
Shape RoundRect(float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    return {[=](float x, float y) {
                float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
                return Len(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
            },
            {x0, y0, x1, y1}};
}

// The closing edge from the last point to the first is implied, and either winding direction
// works.
Shape Polygon(std::vector<Vec2> v) {
    Box b{kHuge, kHuge, -kHuge, -kHuge};
    for (auto& p : v) b = Join(b, {p.x, p.y, p.x, p.y});
    return {[v](float x, float y) {
                float d = kHuge;
                bool inside = false;
                size_t n = v.size();
                for (size_t i = 0, j = n - 1; i < n; j = i++) {
                    d = std::min(d, SegmentDistance(x, y, v[j], v[i]));
                    // Counts the edges crossed to the right of the point; an odd count means
                    // inside. Comparing with > at both ends counts a shared corner once and skips
                    // level edges, so the division never meets a zero.
                    if ((v[i].y > y) != (v[j].y > y) &&
                        x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                        inside = !inside;
                }
                return inside ? -d : d;
            },
            b};
}

Shape Segment(Vec2 a, Vec2 b, float hw) {
    return {[=](float x, float y) { return SegmentDistance(x, y, a, b) - hw; },
            Grow({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}, hw)};
}

// Takes half the stroke's width and leaves the path open. Fewer than two points leave the distance
// near kHuge, so nothing is drawn.
Shape Polyline(std::vector<Vec2> v, float hw) {
    Box b{kHuge, kHuge, -kHuge, -kHuge};
    for (auto& p : v) b = Join(b, {p.x, p.y, p.x, p.y});
    return {[v, hw](float x, float y) {
                float d = kHuge;
                for (size_t i = 1; i < v.size(); ++i) d = std::min(d, SegmentDistance(x, y, v[i - 1], v[i]));
                return d - hw;
            },
            Grow(b, hw)};
}

// A quadratic curve cut into straight pieces: it starts at a, ends at c and is only pulled towards
// b, with its middle at a/4 + b/2 + c/4. Needs at least one step.
Shape Bezier(Vec2 a, Vec2 b, Vec2 c, float hw, int steps) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps, u = 1 - t;
        pts.push_back(
            {u * u * a.x + 2 * u * t * b.x + t * t * c.x, u * u * a.y + 2 * u * t * b.y + t * t * c.y});
    }
    return Polyline(pts, hw);
}

// Here r is the middle of the band, which reaches from r - hw to r + hw.
Shape Ring(float cx, float cy, float r, float hw) {
    return {[=](float x, float y) { return std::abs(Len(x - cx, y - cy) - r) - hw; },
            Grow({cx - r, cy - r, cx + r, cy + r}, hw)};
}

// Rows run downwards, so the quarter turn taken off puts the first tip at the top for rotation 0.
// Five points make ten corners 36 degrees apart, outer and inner in turn.
Shape Star(float cx, float cy, float outer, float inner, int points, float rotation) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float ang = rotation - static_cast<float>(M_PI) / 2 + i * static_cast<float>(M_PI) / points;
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
    }
    return Polygon(v);
}

Shape Union(const Shape& a, const Shape& b) {
    return {[a, b](float x, float y) { return std::min(a(x, y), b(x, y)); }, Join(a.box, b.box)};
}

// Like Union, but fills the crease where the shapes meet. Where both distances are 1 and k is 4, h
// is 0.5 and the result 1 - 4 * 0.25 = 0, so the edge moves out to there. k must be above zero.
Shape SmoothUnion(const Shape& a, const Shape& b, float k) {
    return {[a, b, k](float x, float y) {
                float d1 = a(x, y), d2 = b(x, y);
                float h = Clamp01(0.5f + 0.5f * (d2 - d1) / k);
                // The bulge is at most k / 4, so growing the box by k covers it.
                return d2 + (d1 - d2) * h - k * h * (1 - h);
            },
            Grow(Join(a.box, b.box), k)};
}

Shape Intersect(const Shape& a, const Shape& b) {
    return {[a, b](float x, float y) { return std::max(a(x, y), b(x, y)); }, Meet(a.box, b.box)};
}

// Negating b swaps its inside and outside. The result never leaves a, so a's box is enough.
Shape Subtract(const Shape& a, const Shape& b) {
    return {[a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); }, a.box};
}

// A negative grow shrinks the shape, and its box with it.
Shape Offset(const Shape& a, float grow) {
    return {[a, grow](float x, float y) { return a(x, y) - grow; }, Grow(a.box, grow)};
}

Shape Outline(const Shape& a, float hw) {
    return {[a, hw](float x, float y) { return std::abs(a(x, y)) - hw; }, Grow(a.box, hw)};
}

// The solid side is the one n points away from. n may have any length but zero, and the box is
// unbounded until Intersect cuts it down.
Shape HalfPlane(Vec2 p, Vec2 n) {
    float l = Len(n.x, n.y);
    float nx = n.x / l, ny = n.y / l;
    return {[=](float x, float y) { return (x - p.x) * nx + (y - p.y) * ny; },
            {-kHuge, -kHuge, kHuge, kHuge}};
}

// The box turns its corners forward, while each sample point is turned back by the same angle and
// looked up in the unturned shape. With rows running downwards, a positive angle turns clockwise
// on screen.
Shape Rotated(const Shape& a, float cx, float cy, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    Box b{kHuge, kHuge, -kHuge, -kHuge};
    Box ab = a.box;
    for (auto [x, y] : {std::pair{ab.x0, ab.y0}, {ab.x1, ab.y0}, {ab.x0, ab.y1}, {ab.x1, ab.y1}}) {
        float rx = cx + (x - cx) * c - (y - cy) * s, ry = cy + (x - cx) * s + (y - cy) * c;
        b = Join(b, {rx, ry, rx, ry});
    }
    return {[a, cx, cy, c, s](float x, float y) {
                float dx = x - cx, dy = y - cy;
                return a(cx + dx * c + dy * s, cy - dx * s + dy * c);
            },
            b};
}

Shape Translated(const Shape& a, float dx, float dy) {
    return {[a, dx, dy](float x, float y) { return a(x - dx, y - dy); },
            {a.box.x0 + dx, a.box.y0 + dy, a.box.x1 + dx, a.box.y1 + dy}};
}

Shape Everything() {
    return {[](float, float) { return -kHuge; }, {-kHuge, -kHuge, kHuge, kHuge}};
}
}  // namespace shape

namespace paint {
Paint Solid(Color c) {
    return [c](float, float) { return c; };
}

// Beyond either end the colour stays at c0 or c1. The two points must differ, since the squared
// length is the divisor.
Paint Linear(Vec2 p0, Vec2 p1, Color c0, Color c1) {
    float dx = p1.x - p0.x, dy = p1.y - p0.y, l2 = dx * dx + dy * dy;
    return [=](float x, float y) { return Mix(c0, c1, Clamp01(((x - p0.x) * dx + (y - p0.y) * dy) / l2)); };
}

Paint Radial(Vec2 c, float r, Color inner, Color outer) {
    return [=](float x, float y) { return Mix(inner, outer, Clamp01(Len(x - c.x, y - c.y) / r)); };
}

// Shades a sphere lit from the upper left: light to base up to 0.7 r from the highlight, then base
// to dark. The highlight sits about 0.57 r off the centre, so the far rim reaches t of about 0.9,
// just short of the full dark colour.
Paint Ball(Vec2 c, float r, Color base, float light, float dark) {
    Color hi = Lighten(base, light), lo = Darken(base, dark);
    float lx = c.x - 0.38f * r, ly = c.y - 0.42f * r;
    return [=](float x, float y) {
        float t = Clamp01(Len(x - lx, y - ly) / (1.75f * r));
        return t < 0.4f ? Mix(hi, base, t / 0.4f) : Mix(base, lo, SmoothStep(0.4f, 1.f, t));
    };
}
}  // namespace paint

// All zeros is full transparency. The width is widened before multiplying so that the size is not
// computed in int.
Canvas::Canvas(int width, int height)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * height * 4, 0.f) {}

void Canvas::Clear(Color c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = c.r * c.a;
        px_[i + 1] = c.g * c.a;
        px_[i + 2] = c.b * c.a;
        px_[i + 3] = c.a;
    }
}

// Replaces what is there instead of blending over it, even where the paint is transparent.
void Canvas::FillAll(const Paint& p) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            // Paints and shapes are sampled at pixel centres, hence the half pixel.
            Color c = p(x + 0.5f, y + 0.5f);
            float* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
            d[0] = c.r * c.a;
            d[1] = c.g * c.a;
            d[2] = c.b * c.a;
            d[3] = c.a;
        }
}

// Lays a plain colour over the stored one. Half covering white over opaque black gives 0.5 in each
// colour and alpha 1. Pixels off the canvas are ignored, so callers such as Text need not clip.
void Canvas::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float a = Clamp01(c.a * coverage);
    if (a <= 0) return;
    float* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    d[0] = c.r * a + d[0] * (1 - a);
    d[1] = c.g * a + d[1] * (1 - a);
    d[2] = c.b * a + d[2] * (1 - a);
    d[3] = a + d[3] * (1 - a);
}

void Canvas::Fill(const Shape& s, const Paint& p, float feather, float opacity) {
    // Must stay above the fade's reach outside the shape, or soft edges would be cut off at the
    // box.
    float pad = feather + 2;
    int x0 = std::max(0, static_cast<int>(std::floor(s.box.x0 - pad)));
    int y0 = std::max(0, static_cast<int>(std::floor(s.box.y0 - pad)));
    int x1 = std::min(w_, static_cast<int>(std::ceil(s.box.x1 + pad)));
    int y1 = std::min(h_, static_cast<int>(std::ceil(s.box.y1 + pad)));
    float half = 0.5f + feather * 0.5f;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float d = s(fx, fy);
            // Leaves before the paint is called, so costly paints run only for pixels the shape
            // reaches.
            if (d >= half) continue;
            float cov = feather > 0 ? SmoothStep(half, -half, d) : Clamp01(0.5f - d);
            Blend(x, y, p(fx, fy), cov * opacity);
        }
}

// Scales the colour already on the canvas and leaves alpha alone.
void Canvas::Modulate(const Shape& s, const std::function<float(float, float)>& factor) {
    int x0 = std::max(0, static_cast<int>(std::floor(s.box.x0 - 2)));
    int y0 = std::max(0, static_cast<int>(std::floor(s.box.y0 - 2)));
    int x1 = std::min(w_, static_cast<int>(std::ceil(s.box.x1 + 2)));
    int y1 = std::min(h_, static_cast<int>(std::ceil(s.box.y1 + 2)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float cov = Clamp01(0.5f - s(fx, fy));
            if (cov <= 0) continue;
            // Eases the factor to 1 along the edge: a factor of 0.5 at half coverage acts as 0.75.
            float f = 1 + (factor(fx, fy) - 1) * cov;
            float* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
            // Multiplied colour may not exceed its alpha, so brightening stops at full colour.
            for (int k = 0; k < 3; ++k) d[k] = std::min(d[3], d[k] * f);
        }
}

namespace {
std::mutex g_fontMutex;
// Keyed by outline too, because the outline is a setting of the opened font. Entries stay open for
// the life of the process.
std::map<std::tuple<int, bool, int>, TTF_Font*> g_fonts;

// The caller must hold g_fontMutex. A font that fails to open is not stored, so the next call
// tries again.
TTF_Font* FontFor(int size, bool bold, int outline) {
    auto key = std::make_tuple(size, bold, outline);
    auto it = g_fonts.find(key);
    if (it != g_fonts.end()) return it->second;
    const char* path = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                            : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    TTF_Font* f = TTF_OpenFont(path, size);
    if (!f) {
        SDL_Log("assetgen: cannot open font %s: %s", path, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontOutline(f, outline);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    g_fonts[key] = f;
    return f;
}

// Renders white text and returns a coverage mask.
std::vector<float> RenderMask(const std::string& text, int size, bool bold, int outline, int& w, int& h) {
    // Held to the end, not just for the lookup, since rendering also works inside the shared font.
    std::lock_guard<std::mutex> lock(g_fontMutex);
    TTF_Font* f = FontFor(size, bold, outline);
    // Set before the early returns, so a failure gives an empty mask with zero size, and Text then
    // draws nothing.
    w = h = 0;
    if (!f) return {};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return {};
    // Fixes the byte order as R, G, B, A, so that byte 3 of each pixel is the alpha read below.
    // Rows are stepped by pitch because they may be padded.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!conv) return {};
    w = conv->w;
    h = conv->h;
    std::vector<float> mask(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(conv->pixels) + y * conv->pitch;
        for (int x = 0; x < w; ++x) mask[static_cast<size_t>(y) * w + x] = row[x * 4 + 3] / 255.f;
    }
    SDL_FreeSurface(conv);
    return mask;
}
}  // namespace

void Canvas::Text(const std::string& text, float cx, float cy, int size, Color fill, Color outline,
                  int outlinePx, bool bold) {
    // Centres the mask without its outline margin, so both passes line up. At cx 100, an outlined
    // mask 104 wide with pad 2 starts at 48 and the plain one, 100 wide, at 50.
    auto stamp = [&](const std::vector<float>& mask, int w, int h, Color c, int pad) {
        int ox = static_cast<int>(std::lround(cx - (w - 2 * pad) / 2.f)) - pad;
        int oy = static_cast<int>(std::lround(cy - (h - 2 * pad) / 2.f)) - pad;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float m = mask[static_cast<size_t>(y) * w + x];
                if (m > 0) Blend(ox + x, oy + y, c, m);
            }
    };
    int w, h;
    // The outline goes first, so that the fill covers its inner part.
    if (outlinePx > 0 && outline.a > 0) {
        auto m = RenderMask(text, size, bold, outlinePx, w, h);
        stamp(m, w, h, outline, outlinePx);
    }
    auto m = RenderMask(text, size, bold, 0, w, h);
    stamp(m, w, h, fill, 0);
}

// The source is already multiplied by its alpha, so only opacity scales its colour; multiplying by
// alpha again would darken soft edges.
void Canvas::Draw(const Canvas& src, int dx, int dy, float opacity) {
    for (int y = 0; y < src.h_; ++y)
        for (int x = 0; x < src.w_; ++x) {
            int tx = x + dx, ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
            const float* s = &src.px_[(static_cast<size_t>(y) * src.w_ + x) * 4];
            float* d = &px_[(static_cast<size_t>(ty) * w_ + tx) * 4];
            float a = s[3] * opacity;
            for (int k = 0; k < 3; ++k) d[k] = s[k] * opacity + d[k] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
}

// Averages blocks of f by f pixels, which smooths a picture drawn oversized. Stored colours
// average correctly: one opaque red pixel among three clear ones gives a quarter of alpha that is
// still pure red when saved. Rows and columns left over are dropped.
Canvas Canvas::Downscaled(int f) const {
    Canvas out(w_ / f, h_ / f);
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x)
            for (int k = 0; k < 4; ++k) {
                float sum = 0;
                for (int j = 0; j < f; ++j)
                    for (int i = 0; i < f; ++i)
                        sum += px_[(static_cast<size_t>(y * f + j) * w_ + (x * f + i)) * 4 + k];
                out.px_[(static_cast<size_t>(y) * out.w_ + x) * 4 + k] = sum / (f * f);
            }
    return out;
}

Canvas Canvas::Mirrored() const {
    Canvas out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            for (int k = 0; k < 4; ++k)
                out.px_[(static_cast<size_t>(y) * w_ + x) * 4 + k] =
                    px_[(static_cast<size_t>(y) * w_ + (w_ - 1 - x)) * 4 + k];
    return out;
}

// Gives plain colour as PNG expects: a stored 0.25 at alpha 0.5 becomes 0.5, written as 128.
std::vector<uint8_t> Canvas::ToRgba8() const {
    std::vector<uint8_t> out(px_.size());
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.f)); };
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = px_[i + 3];
        // Avoids dividing by an alpha of zero or close to it.
        float inv = a > 1e-6f ? 1.f / a : 0.f;
        out[i] = q(px_[i] * inv);
        out[i + 1] = q(px_[i + 1] * inv);
        out[i + 2] = q(px_[i + 2] * inv);
        out[i + 3] = q(a);
        // Alpha may round to 0 while colour remains; clearing it makes all invisible pixels the
        // same, which also packs better.
        if (out[i + 3] == 0) out[i] = out[i + 1] = out[i + 2] = 0;
    }
    return out;
}

namespace {
// PNG stores the highest byte first, whatever the machine: 300 goes out as 0, 0, 1, 44.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone, while the checksum covers type and data, which is why start is
// taken after the length is written.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}
}  // namespace

// Written by hand to leave the rows unfiltered: these flat shapes and gradients compress about as
// well that way, and the game decodes them in half the time of the filtered rows a PNG library
// picks (most of a picture's decoding is undoing the filters).
bool Canvas::SavePng(const std::string& path) const {
    const std::vector<uint8_t> rgba = ToRgba8();
    const size_t row = static_cast<size_t>(w_) * 4;
    std::vector<uint8_t> rows;
    rows.reserve((row + 1) * static_cast<size_t>(h_));
    for (int y = 0; y < h_; ++y) {
        rows.push_back(0);  // filter type: none
        rows.insert(rows.end(), rgba.begin() + static_cast<std::ptrdiff_t>(row * y),
                    rgba.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)));
    }
    // The worst-case size for the buffer; compress2 replaces it with the real one, to which the
    // buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION) !=
        Z_OK) {
        SDL_Log("assetgen: cannot compress %s", path.c_str());
        return false;
    }
    packed.resize(packedSize);
    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(w_));
    PutBigEndian(header, static_cast<uint32_t>(h_));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits a channel, RGBA, deflate, not interlaced
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes, so the check below also catches a write that fails only at the end, as on a
    // full disk.
    out.close();
    if (!out) SDL_Log("assetgen: cannot write %s", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace assetgen
