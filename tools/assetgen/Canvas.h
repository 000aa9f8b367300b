#pragma once
// A small RGBA raster for drawing the game's placeholder art: shapes are signed distance
// functions (negative inside, in pixels), which gives anti-aliased edges and cheap unions,
// cuts and outlines. Colours are stored premultiplied in floats and saved as 8-bit PNG.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

Color Rgb(uint32_t hex, float a = 1.f);  // 0xRRGGBB
Color Mix(Color a, Color b, float t);
Color Lighten(Color c, float t);
Color Darken(Color c, float t);
Color WithAlpha(Color c, float a);

struct Vec2 {
    float x = 0, y = 0;
};

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Shape {
    std::function<float(float, float)> sdf;
    Box box;
    float operator()(float x, float y) const { return sdf(x, y); }
};

using Paint = std::function<Color(float x, float y)>;

namespace shape {
Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape RoundRect(float x0, float y0, float x1, float y1, float radius);
Shape Polygon(std::vector<Vec2> points);
Shape Segment(Vec2 a, Vec2 b, float halfWidth);
Shape Polyline(std::vector<Vec2> points, float halfWidth);
Shape Bezier(Vec2 a, Vec2 b, Vec2 c, float halfWidth, int steps = 24);  // quadratic curve stroke
Shape Ring(float cx, float cy, float r, float halfWidth);
Shape Star(float cx, float cy, float outer, float inner, int points, float rotation = 0);
Shape Union(const Shape& a, const Shape& b);
Shape SmoothUnion(const Shape& a, const Shape& b, float k);
Shape Intersect(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
Shape Offset(const Shape& a, float grow);
Shape Outline(const Shape& a, float halfWidth);
Shape HalfPlane(Vec2 point, Vec2 outward);  // inside where (p - point) . outward < 0
Shape Rotated(const Shape& a, float cx, float cy, float angle);
Shape Translated(const Shape& a, float dx, float dy);
Shape Everything();
}  // namespace shape

namespace paint {
Paint Solid(Color c);
Paint Linear(Vec2 p0, Vec2 p1, Color c0, Color c1);
Paint Radial(Vec2 centre, float radius, Color inner, Color outer);
// A lit ball: light from the upper left, darker towards the far edge.
Paint Ball(Vec2 centre, float radius, Color base, float light = 0.45f, float dark = 0.45f);
}  // namespace paint

// Deterministic helpers: integer hash, value noise and fractal noise in [0, 1].
uint32_t Hash(uint32_t x);
float Noise(float x, float y, uint32_t seed);
float Fbm(float x, float y, uint32_t seed, int octaves = 4);
float SmoothStep(float e0, float e1, float x);

// Small seeded generator (the same numbers on every platform).
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t Next();
    float Uniform(float lo = 0.f, float hi = 1.f);

  private:
    uint64_t state_;
};

class Canvas {
  public:
    Canvas(int width, int height);
    int Width() const { return w_; }
    int Height() const { return h_; }

    void Clear(Color c);
    // Paints every pixel (used for opaque backgrounds).
    void FillAll(const Paint& p);
    // Source-over fill of a shape; feather widens the soft edge (0 = one pixel of anti-aliasing).
    void Fill(const Shape& s, const Paint& p, float feather = 0.f, float opacity = 1.f);
    void Fill(const Shape& s, Color c, float feather = 0.f) { Fill(s, paint::Solid(c), feather); }
    // Multiplies the existing colour by a per-pixel factor inside a shape (texture, shading).
    void Modulate(const Shape& s, const std::function<float(float, float)>& factor);
    void Blend(int x, int y, Color straight, float coverage);
    // Centred text (UTF-8, DejaVu Sans) with an optional outline.
    void Text(const std::string& text, float cx, float cy, int size, Color fill, Color outline = {0, 0, 0, 0},
              int outlinePx = 0, bool bold = true);
    void Draw(const Canvas& src, int dx, int dy, float opacity = 1.f);
    Canvas Downscaled(int factor) const;
    Canvas Mirrored() const;

    // Straight-alpha 8-bit RGBA, row by row.
    std::vector<uint8_t> ToRgba8() const;
    bool SavePng(const std::string& path) const;

  private:
    int w_, h_;
    std::vector<float> px_;  // premultiplied RGBA
};

}  // namespace assetgen
