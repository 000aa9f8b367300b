// Everything drawn apart from the fruit: bomb and effects, backgrounds, interface kit and
// icons, logos, shop and skin pictures, story portraits and the ad stand-in pictures.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Output.h"

namespace assetgen {
namespace {

using namespace shape;
// Paints pictures in code and queues the tasks that save them. Most drawing functions make a
// Canvas, lay shapes on it from back to front and return it, so the order of the Fill calls
// decides what covers what. Backgrounds and Icons are tables of names with drawing closures;
// AddPictureTasks makes one task per entry and groups the remaining pictures into a few larger
// tasks. The tasks share no changing state, and the random details come from generators created
// with fixed seeds inside the functions. Adding, removing or moving a random draw therefore
// changes everything drawn after it in that picture. Y grows downwards.
constexpr float kPi = 3.14159265f;
constexpr Color kWhite{1, 1, 1, 1};

uint32_t Seed(const std::string& s) {
    uint32_t h = 2166136261u;
    for (char ch : s) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
    return h;
}

// A filled shape with a dark rim and a soft top-down gradient.
void Glyph(Canvas& c, const Shape& s, Color fill, float outline = 4.f, Color rim = {0.12f, 0.1f, 0.15f, 1}) {
    // The grown copy goes down first and the fill covers its middle, which leaves a rim as wide as
    // the outline. An outline of 0 skips it.
    if (outline > 0) c.Fill(Offset(s, outline), rim);
    // The gradient runs over the shape's own box, so a flat bar and a tall one both get the full
    // range from light to dark.
    c.Fill(s, paint::Linear({0, s.box.y0}, {0, s.box.y1}, Lighten(fill, 0.3f), Darken(fill, 0.15f)));
}

// Lays translucent white over the upper part of a shape that is already filled. The shape is
// shrunk by 3 so that the shine stays clear of the edge, and the cut lies 45% down its box: a
// button face from y 3 to 86 is cut at about y 40.
void Gloss(Canvas& c, const Shape& s, float strength = 0.35f) {
    float h = s.box.y1 - s.box.y0;
    c.Fill(Intersect(Offset(s, -3), HalfPlane({0, s.box.y0 + h * 0.45f}, {0, 1})), Color{1, 1, 1, strength},
           2);
}

// ---- bomb and effects ------------------------------------------------------------------

Canvas Bomb(Color body, Color cap) {
    Canvas c(128, 128);
    Shape ball = Circle(60, 72, 44);
    Vec2 fuseStart{88, 34}, tip{108, 14};
    // The fuse is drawn twice along one curve, dark and wide and then light and narrow, so the
    // dark one shows as an edge. It comes before the ball and the collar because the collar has to
    // cover its lower end at (88, 34).
    c.Fill(Bezier(fuseStart, {102, 32}, tip, 4.5f), Rgb(0x3A2412));
    c.Fill(Bezier(fuseStart, {102, 32}, tip, 2.8f),
           paint::Linear(fuseStart, tip, Rgb(0xC8A070), Rgb(0x8A6238)));
    // Turned about (84, 35), the middle of the rectangle, so the collar tilts without moving. If
    // the rectangle changes, the pivot has to follow.
    Shape collar = Rotated(RoundRect(72, 26, 96, 44, 4), 84, 35, 0.75f);
    c.Fill(Offset(ball, 3), Rgb(0x0A0A0E));
    c.Fill(ball, paint::Ball({60, 72}, 44, body, 0.35f, 0.6f));
    c.Fill(Offset(collar, 2.5f), Rgb(0x0A0A0E));
    c.Fill(collar, paint::Linear({72, 26}, {96, 44}, Lighten(cap, 0.4f), Darken(cap, 0.3f)));
    c.Fill(Rotated(Ellipse(44, 52, 13, 7), 44, 52, -0.7f), Color{1, 1, 1, 0.55f}, 5);
    // Spark at the fuse tip.
    c.Fill(Circle(tip.x, tip.y, 13), Color{1, 0.7f, 0.1f, 0.45f}, 10);
    c.Fill(Star(tip.x, tip.y, 13, 4.5f, 8, 0.2f), Rgb(0xFFB300));
    c.Fill(Star(tip.x, tip.y, 7, 2.5f, 8), Rgb(0xFFF59D));
    return c;
}

// Builds the blast from the back: glow, smoke puffs, the jagged burst, its bright core and last
// the sparks. One generator feeds the smoke, the burst and the sparks in turn, so a change in the
// number of puffs also reshapes the burst.
Canvas Explosion() {
    Canvas c(256, 256);
    Vec2 m{128, 128};
    Rng rng(7);
    c.Fill(Circle(128, 128, 124), paint::Radial(m, 124, Color{1, 0.6f, 0.1f, 0.7f}, Color{1, 0.3f, 0, 0}), 0);
    for (int i = 0; i < 9; ++i) {
        float a = rng.Uniform(0, 2 * kPi), d = rng.Uniform(70, 95);
        c.Fill(Circle(m.x + std::cos(a) * d, m.y + std::sin(a) * d, rng.Uniform(18, 30)),
               Color{0.3f, 0.28f, 0.3f, 0.55f}, 12);
    }
    std::vector<Vec2> burst;
    for (int i = 0; i < 28; ++i) {
        // 28 corners, each a 14th of half a turn apart, close the circle. Even ones lie 92 to 118
        // from the centre and odd ones 48 to 62, which makes 14 uneven spikes. The count must stay
        // even, or two far corners would meet where the outline closes.
        float a = i * kPi / 14, r = (i % 2 ? rng.Uniform(48, 62) : rng.Uniform(92, 118));
        burst.push_back({m.x + std::cos(a) * r, m.y + std::sin(a) * r});
    }
    Shape outer = Polygon(burst);
    c.Fill(outer, paint::Radial(m, 118, Rgb(0xFFD54F), Rgb(0xE64A19)));
    std::vector<Vec2> inner;
    // The core is the same outline pulled to 60% of its distance from the centre, so its spikes
    // line up with the outer ones: a corner 100 away moves to 60.
    for (auto& p : burst) inner.push_back({m.x + (p.x - m.x) * 0.6f, m.y + (p.y - m.y) * 0.6f});
    c.Fill(Polygon(inner), paint::Radial(m, 70, Rgb(0xFFFFFF), Rgb(0xFFEB3B)), 2);
    for (int i = 0; i < 16; ++i) {
        float a = rng.Uniform(0, 2 * kPi), d = rng.Uniform(100, 122);
        c.Fill(Circle(m.x + std::cos(a) * d, m.y + std::sin(a) * d, rng.Uniform(2, 4.5f)), Rgb(0xFF8F00));
    }
    return c;
}

Canvas Blast() {
    Canvas c(256, 256);
    // Both rings share the radius 100. The broad orange one goes first so that the thin white one
    // stays visible along its middle.
    c.Fill(Ring(128, 128, 100, 14), Color{1, 0.85f, 0.5f, 0.8f}, 14);
    c.Fill(Ring(128, 128, 100, 4), Color{1, 1, 1, 0.9f}, 4);
    return c;
}

Canvas LineSoft() {
    Canvas c(128, 32);
    c.FillAll([](float, float y) {
        // The distance from the middle row, 0 at y 16 and 1 at the top and bottom edges. Opacity
        // falls from 1 to 0 along it, so the strip has no hard edge; at y 8 it is one half.
        float t = std::abs(y - 16) / 16;
        return Color{1, 1, 1, 1 - SmoothStep(0.f, 1.f, t)};
    });
    return c;
}

// ---- backgrounds (960×540) -------------------------------------------------------------

constexpr int kBgW = 960, kBgH = 540;

// The gradient is tied to the background height, so it suits only canvases of that size.
Paint Vertical(Color top, Color bottom) {
    return paint::Linear({0, 0}, {0, kBgH}, top, bottom);
}

// Darkens what is already on the canvas towards the corners, so it has to come after all other
// drawing. The rectangle reaches 10 pixels past each side so that its own rounded corners and
// edges fall outside the picture.
void Vignette(Canvas& c, float strength) {
    c.Modulate(RoundRect(-10, -10, kBgW + 10, kBgH + 10, 1), [strength](float x, float y) {
        float dx = (x - kBgW / 2.f) / (kBgW / 2.f), dy = (y - kBgH / 2.f) / (kBgH / 2.f);
        // The distance is scaled per axis: 0 in the centre, 1 at the middle of each side and about
        // 1.41 in the corners. With strength 0.5, the middle of a side is multiplied by 0.75,
        // while everything nearer than 0.5 keeps its colour.
        return 1 - strength * SmoothStep(0.5f, 1.5f, std::sqrt(dx * dx + dy * dy));
    });
}

// Computes each pixel on its own from its position and the seed. The picture is split into six
// planks 90 pixels high, and the row number goes into the hashes, so each plank gets its own tone
// and its own grain.
Canvas Wood(Color light, Color dark, uint32_t seed) {
    Canvas c(kBgW, kBgH);
    const float plank = kBgH / 6.f;
    c.FillAll([=](float x, float y) {
        int row = static_cast<int>(y / plank);
        float tone = Hash(seed + row * 31u) / 4294967295.f;
        // Moves the grain sideways by 0 to 999 pixels per plank, so that the pattern does not run
        // on from one plank to the next.
        float shift = (Hash(seed + row * 17u) % 1000) * 1.f;
        // X is scaled far less than y, which stretches the noise along the plank and makes it look
        // like grain.
        float g = Fbm((x + shift) * 0.004f, y * 0.09f, seed + row, 4);
        float rings = 0.5f + 0.5f * std::sin((g * 14 + x * 0.002f) * kPi);
        // With tone and rings between 0 and 1, the share of the light colour stays between 0.225
        // and 0.875, so neither of the given colours appears pure.
        Color col = Mix(dark, light, 0.35f + 0.4f * tone + 0.25f * (rings - 0.5f));
        float inRow = y - row * plank;
        // The first 3 and last 2 pixels of a plank form the dark gap. At y 91 the row is 1 and
        // inRow is 1, so the pixel is darkened.
        if (inRow < 3 || inRow > plank - 2) col = Darken(col, 0.45f);
        // Plank ends, staggered from row to row.
        float seam = std::fmod(x + shift * 0.7f, 480.f);
        // Seams repeat every 480 pixels, so a plank 960 wide shows about two. A pixel that is also
        // in the gap between planks is darkened twice.
        if (seam < 3) col = Darken(col, 0.35f);
        return col;
    });
    Vignette(c, 0.5f);
    return c;
}

// Takes the canvas by value and hands it back, so callers move theirs in and assign the result.
// maxY keeps the stars out of the lower part; Night passes 80% of the height, which is y 432.
Canvas Stars(Canvas c, uint32_t seed, int count, float maxY) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        float x = rng.Uniform(0, kBgW), y = rng.Uniform(0, maxY), r = rng.Uniform(0.6f, 2.2f);
        c.Fill(Circle(x, y, r), Color{1, 1, 0.95f, rng.Uniform(0.5f, 1)}, r > 1.6f ? 2.f : 0.f);
    }
    return c;
}

// Both variants share sky, stars and moon, and differ in the skyline and its seed. The glow goes
// under the moon and the two craters go over it.
Canvas Night(bool city) {
    Canvas c(kBgW, kBgH);
    c.FillAll(Vertical(Rgb(0x0B1030), Rgb(0x3A2A6A)));
    c = Stars(std::move(c), 99, 220, kBgH * 0.8f);
    c.Fill(Circle(760, 120, 90), Color{1, 1, 0.85f, 0.18f}, 60);
    c.Fill(Circle(760, 120, 52), paint::Radial({745, 105}, 60, Rgb(0xFFFDE7), Rgb(0xE0D8A8)));
    c.Fill(Circle(740, 105, 8), Color{0.7f, 0.68f, 0.5f, 0.4f}, 3);
    c.Fill(Circle(780, 140, 12), Color{0.7f, 0.68f, 0.5f, 0.35f}, 3);
    Rng rng(city ? 5 : 6);
    if (city) {
        // Layer 0 is drawn first, lighter and taller, so that it shows above the dark layer in
        // front. Its heights come out at 132 to 330, against 96 to 240 for layer 1.
        for (int layer = 0; layer < 2; ++layer) {
            Color col = layer == 0 ? Rgb(0x2A2350) : Rgb(0x141230);
            // Starts left of the picture so that no gap shows at the edge. Each building moves x
            // on by at least its own width, 50 or more, so the loop ends; the last one may run
            // past the right side.
            for (float x = -20; x < kBgW;) {
                float w = rng.Uniform(50, 110), h = rng.Uniform(120, 300) * (layer == 0 ? 1.1f : 0.8f);
                c.Fill(RoundRect(x, kBgH - h, x + w, kBgH + 10, 2), col);
                // Only the front layer has windows, and about one place in three is lit. Each
                // place takes a draw from the same generator as the buildings, so a change to the
                // window grid also changes the buildings that follow.
                if (layer == 1)
                    for (float wy = kBgH - h + 14; wy < kBgH - 14; wy += 22)
                        for (float wx = x + 10; wx < x + w - 14; wx += 18)
                            if (rng.Next() % 3 == 0)
                                c.Fill(RoundRect(wx, wy, wx + 8, wy + 11, 1), Rgb(0xFFD66B));
                x += w + rng.Uniform(0, 10);
            }
        }
    } else {
        // The centres lie below the picture and only the tops of the ellipses show: 660 - 220 puts
        // the first at y 440, and 700 - 240 puts the second at y 460.
        c.Fill(Ellipse(250, kBgH + 120, 520, 220), Rgb(0x1A1538));
        c.Fill(Ellipse(780, kBgH + 160, 560, 240), Rgb(0x120F2A));
    }
    Vignette(c, 0.4f);
    return c;
}

Canvas Space() {
    Canvas c(kBgW, kBgH);
    c.FillAll([](float x, float y) {
        float n = Fbm(x * 0.004f, y * 0.004f, 77, 5);
        Color base = Mix(Rgb(0x05030F), Rgb(0x2A0F4A), y / kBgH);
        // Noise below 0.55 leaves the sky as it is. Above that the purple grows in, and from 0.8
        // on it stays at 60%, so the clouds never hide the base colour entirely.
        return Mix(base, Rgb(0x7B2F9E), SmoothStep(0.55f, 0.8f, n) * 0.6f);
    });
    // Stars come after the sky and before the planets, so the planets cover those behind them.
    c = Stars(std::move(c), 123, 320, kBgH);
    c.Fill(Circle(220, 380, 110), paint::Ball({220, 380}, 110, Rgb(0x3FA7D6), 0.4f, 0.7f));
    c.Fill(Outline(Rotated(Ellipse(220, 380, 180, 34), 220, 380, -0.3f), 5), Color{0.9f, 0.8f, 0.6f, 0.7f});
    c.Fill(Circle(760, 150, 40), paint::Ball({760, 150}, 40, Rgb(0xFF8A65), 0.4f, 0.6f));
    return c;
}

// Works from far to near: sky, sun, sea, foam, sand, palm. The sea is painted down to the bottom
// edge, and the sand then hides its lower part.
Canvas Beach() {
    Canvas c(kBgW, kBgH);
    c.FillAll(Vertical(Rgb(0x4FC3F7), Rgb(0xE1F5FE)));
    c.Fill(Circle(760, 110, 120), Color{1, 0.95f, 0.6f, 0.35f}, 80);
    c.Fill(Circle(760, 110, 56), Rgb(0xFFF176));
    c.Fill(RoundRect(-10, 300, kBgW + 10, kBgH + 10, 1), [](float x, float y) {
        float wave = 0.5f + 0.5f * std::sin(x * 0.03f + y * 0.2f + Noise(x * 0.02f, y * 0.05f, 3) * 4);
        // The depth term is 0 at the horizon, y 300, and 0.85 at y 470, where the sand covers the
        // full width. The waves add at most 0.15, so the mix reaches 1 there and not before.
        return Mix(Rgb(0x0288D1), Rgb(0x4DD0E1), (y - 300) / 120.f * 0.6f + wave * 0.15f);
    });
    // The ellipse makes a dune with its top at 680 - 250 = y 430. The rectangle fills the bottom
    // strip out to both sides, which the ellipse leaves open.
    Shape sand = Union(Ellipse(300, kBgH + 140, 700, 250), RoundRect(-10, 470, kBgW + 10, kBgH + 10, 1));
    // The foam is the sand shape grown by 8 and drawn first, so only a strip along the waterline
    // stays visible.
    c.Fill(Offset(sand, 8), Color{1, 1, 1, 0.7f}, 6);
    c.Fill(sand, [](float x, float y) {
        return Mix(Rgb(0xFFE0A3), Rgb(0xF2C27B), Noise(x * 0.3f, y * 0.3f, 9) * 0.4f + (y - 400) / 400.f);
    });
    // A palm tree.
    c.Fill(Bezier({120, 520}, {100, 380}, {170, 250}, 12), Rgb(0x8D6E63));
    for (int i = 0; i < 6; ++i) {
        // Six angles from the left over the top to the right, as negative sines point up. The bend
        // point rises further than the tip, so the leaves droop: a leaf straight up would bend at
        // y 170 and end at y 230.
        float a = -kPi + i * kPi / 5 + 0.1f;
        Vec2 end{170 + std::cos(a) * 130, 250 + std::sin(a) * 60 + 40};
        c.Fill(Bezier({170, 250}, {170 + std::cos(a) * 70, 210 + std::sin(a) * 40}, end, 9), Rgb(0x2E7D32));
    }
    return c;
}

// Draws four of the backgrounds, the orchard and the three chapters, from different colours and
// seeds. The lower sky colour is derived from the upper one, and the tree crowns take theirs from
// the first hill, so a new palette needs only three colours.
Canvas Orchard(Color skyTop, Color hill1, Color hill2, uint32_t seed) {
    Canvas c(kBgW, kBgH);
    c.FillAll(Vertical(skyTop, Lighten(skyTop, 0.7f)));
    Rng rng(seed);
    for (int i = 0; i < 5; ++i) {
        float x = rng.Uniform(0, kBgW), y = rng.Uniform(40, 180);
        // The three circles are joined into one shape before filling. Filled one by one, the
        // translucent white would show brighter patches where they overlap.
        Shape cloud = Union(Union(Circle(x, y, 30), Circle(x + 34, y - 12, 36)), Circle(x + 70, y, 28));
        c.Fill(cloud, Color{1, 1, 1, 0.85f}, 3);
    }
    c.Fill(Ellipse(200, 560, 620, 220), hill1);
    c.Fill(Ellipse(820, 600, 560, 240), hill2);
    for (int i = 0; i < 7; ++i) {
        // Trees stand 140 apart and shift by up to 30, so their middles stay between x 30 and 930.
        // The scale s applies to trunk, crown and fruit alike, so the parts keep fitting together.
        float x = 60 + i * 140 + rng.Uniform(-30, 30), y = 420 + rng.Uniform(-30, 30),
              s = rng.Uniform(0.8f, 1.2f);
        c.Fill(RoundRect(x - 7 * s, y, x + 7 * s, y + 70 * s, 3), Rgb(0x6D4C41));
        Shape crown = Union(Union(Circle(x, y - 10 * s, 42 * s), Circle(x - 30 * s, y + 6 * s, 30 * s)),
                            Circle(x + 30 * s, y + 6 * s, 30 * s));
        c.Fill(crown, paint::Ball({x, y}, 50 * s, Darken(hill1, 0.15f), 0.3f, 0.4f));
        for (int f = 0; f < 4; ++f)
            c.Fill(Circle(x + rng.Uniform(-30, 30) * s, y + rng.Uniform(-30, 20) * s, 6 * s), Rgb(0xE53935));
    }
    // Comes after the trees, so the mottling also covers whatever parts of them lie below y 380.
    c.Modulate(RoundRect(0, 380, kBgW, kBgH, 1),
               [](float x, float y) { return 0.9f + 0.2f * Noise(x * 0.1f, y * 0.1f, 4); });
    return c;
}

Canvas Bamboo() {
    Canvas c(kBgW, kBgH);
    c.FillAll(Vertical(Rgb(0xC5E1A5), Rgb(0x558B2F)));
    Rng rng(13);
    for (int layer = 0; layer < 3; ++layer) {
        // Layers run from light to dark and from thin to thick, 14, 22 and 30 pixels wide. The
        // last one lies on top and looks nearest.
        Color col = Mix(Rgb(0x9CCC65), Rgb(0x2E7D32), layer / 2.f);
        for (int i = 0; i < 9; ++i) {
            float x = rng.Uniform(0, kBgW), w = 14 + layer * 8;
            c.Fill(RoundRect(x - w / 2, -10, x + w / 2, kBgH + 10, w / 2),
                   paint::Linear({x - w / 2, 0}, {x + w / 2, 0}, Lighten(col, 0.25f), Darken(col, 0.2f)));
            // The joints start at a random height and are 90 to 140 apart. The step is never 0, so
            // the loop ends at the bottom edge.
            for (float y = rng.Uniform(20, 120); y < kBgH; y += rng.Uniform(90, 140)) {
                c.Fill(RoundRect(x - w / 2 - 2, y, x + w / 2 + 2, y + 5, 2), Darken(col, 0.35f));
                // About half the joints get a leaf. It lies 30 to the right with a half-length of
                // 30, so its end touches the stalk, and turning it about the joint keeps it
                // attached.
                if (rng.Next() % 2)
                    c.Fill(Rotated(Ellipse(x + 30, y, 30, 7), x, y, -0.4f), Darken(col, 0.1f));
            }
        }
    }
    Vignette(c, 0.4f);
    return c;
}

Canvas Rays(Color a, Color b) {
    Canvas c(kBgW, kBgH);
    c.FillAll([=](float x, float y) {
        float ang = std::atan2(y - kBgH * 0.45f, x - kBgW / 2.f);
        // Gives 12 rays in a full turn. The factor must be a whole number, otherwise a seam would
        // show on the left, where atan2 jumps from pi to -pi.
        float ray = 0.5f + 0.5f * std::sin(ang * 12);
        float d = std::hypot(x - kBgW / 2.f, y - kBgH * 0.45f) / kBgW;
        // The rays fade into the dark colour with distance from the centre at (480, 243). The
        // farthest corners are about 564 pixels away, which is 0.59 of the width, so they reach
        // about 82% of it.
        return Mix(Mix(a, b, SmoothStep(0.3f, 0.7f, ray) * 0.35f), Darken(b, 0.3f), std::min(1.f, d * 1.4f));
    });
    return c;
}

Canvas MapBg() {
    Canvas c(kBgW, kBgH);
    c.FillAll([](float x, float y) {
        float n = Fbm(x * 0.006f, y * 0.006f, 55, 5);
        Color land = Mix(Rgb(0x8BC34A), Rgb(0x33691E), n);
        Color sea = Mix(Rgb(0x4FC3F7), Rgb(0x0277BD), 0.5f - n);
        // Below 0.44 is sea and above 0.47 is land, with the coast blended between. The sine moves
        // the level along x: noise of 0.4 is land where the sine is 1 (0.5) and sea where it is -1
        // (0.3).
        float t = SmoothStep(0.44f, 0.47f, n + 0.1f * std::sin(x * 0.01f));
        return Mix(sea, land, t);
    });
    Vignette(c, 0.5f);
    return c;
}

Canvas Sunset() {
    Canvas c(kBgW, kBgH);
    c.FillAll(Vertical(Rgb(0x6A1B9A), Rgb(0xFFB74D)));
    c.Fill(Circle(480, 400, 110), paint::Radial({480, 400}, 110, Rgb(0xFFF59D), Rgb(0xFF8A65)));
    // Drawn after the sun, so the ground cuts off everything below y 420 and the sun appears to be
    // setting.
    c.Fill(RoundRect(-10, 420, kBgW + 10, kBgH + 10, 1), Rgb(0x3E1F47));
    for (int i = 0; i < 4; ++i) {
        float x = 120 + i * 240;
        // The feet reach y 430, 10 pixels into the ground, so no sky shows beneath the mountains.
        // The peaks drop from y 300 to 330 from left to right.
        c.Fill(Polygon({{x - 80, 430}, {x, 300 + i * 10.f}, {x + 80, 430}}), Rgb(0x4A2657));
    }
    return c;
}

// The name becomes the file name under art/bg and is also compared with the thumbnail lists in
// AddPictureTasks. Storing a function instead of a picture leaves the drawing to the thread that
// runs the task.
struct Background {
    std::string name;
    std::function<Canvas()> make;
};

// Adding a line here is enough for a new background picture. A thumbnail also needs the name in
// one of the lists in AddPictureTasks.
std::vector<Background> Backgrounds() {
    return {
        {"dojo", [] { return Wood(Rgb(0xE0B978), Rgb(0x8A5A2B), 1); }},
        {"wood", [] { return Wood(Rgb(0xB07A45), Rgb(0x4E2C14), 2); }},
        {"classique", [] { return Wood(Rgb(0xC98B55), Rgb(0x5D3318), 3); }},
        {"timer", [] { return Wood(Rgb(0xD08A6A), Rgb(0x6A2E1E), 4); }},
        {"mission", [] { return Wood(Rgb(0xC7A27A), Rgb(0x4F3A2A), 5); }},
        {"night", [] { return Night(false); }},
        {"nightcity", [] { return Night(true); }},
        {"space", [] { return Space(); }},
        {"beach", [] { return Beach(); }},
        {"orchard", [] { return Orchard(Rgb(0x64B5F6), Rgb(0x7CB342), Rgb(0x558B2F), 21); }},
        {"bamboo", [] { return Bamboo(); }},
        {"menu", [] { return Rays(Rgb(0xFFCA28), Rgb(0xF4511E)); }},
        {"loading", [] { return Rays(Rgb(0x4DD0E1), Rgb(0x283593)); }},
        {"map", [] { return MapBg(); }},
        {"story", [] { return Sunset(); }},
        {"chapter1", [] { return Orchard(Rgb(0x81D4FA), Rgb(0x9CCC65), Rgb(0x689F38), 31); }},
        {"chapter2", [] { return Orchard(Rgb(0xFFB74D), Rgb(0xA1887F), Rgb(0x8D6E63), 32); }},
        {"chapter3", [] { return Orchard(Rgb(0x9575CD), Rgb(0x4DB6AC), Rgb(0x00796B), 33); }},
    };
}

// ---- interface kit ---------------------------------------------------------------------

Canvas Panel(Color top, Color bottom, Color border) {
    Canvas c(128, 128);
    Shape r = RoundRect(4, 4, 124, 124, 26);
    c.Fill(r, border);
    // Set in by 6 on each side with a radius smaller by the same 6, so the border stays equally
    // wide round the corners.
    c.Fill(RoundRect(10, 10, 118, 118, 20), paint::Linear({0, 10}, {0, 118}, top, bottom));
    return c;
}

// A dark slab with the face on top; the part of the slab left visible below gives the thickness.
// At height 96 the normal face ends at y 86 and the slab at 93, a lip of 7. Pressed, both start 5
// lower and the lip is 2, while the bottom stays where it was.
Canvas Button(int w, int h, Color fill, bool pressed) {
    Canvas c(w, h);
    // The radius follows the height, about 31 at 96 and 23 at 72. The borders in
    // PictureBorders.cpp are fixed numbers, so they have to be checked when a size or this factor
    // changes.
    float r = h * 0.32f, drop = pressed ? 2.f : 7.f;
    c.Fill(RoundRect(3, 3 + (7 - drop), w - 3, h - 3, r), Darken(fill, 0.55f));
    Shape face = RoundRect(3, 3 + (7 - drop), w - 3, h - 3 - drop, r);
    c.Fill(face, paint::Linear({0, 0}, {0, static_cast<float>(h)}, Lighten(fill, 0.25f), Darken(fill, 0.1f)));
    Gloss(c, face, 0.3f);
    return c;
}

Canvas RoundButton(Color fill) {
    Canvas c(128, 128);
    // The dark disc sits 6 lower and is 2 larger than the face, so it ends at y 126 against 118
    // and shows as a lip at the bottom.
    c.Fill(Circle(64, 68, 58), Darken(fill, 0.55f));
    Shape face = Circle(64, 62, 56);
    c.Fill(face, paint::Ball({64, 62}, 56, fill, 0.35f, 0.25f));
    c.Fill(Ring(64, 62, 52, 2), Color{1, 1, 1, 0.35f});
    return c;
}

Canvas Bar(Color a, Color b, float alpha = 1) {
    Canvas c(256, 32);
    Shape r = RoundRect(1, 1, 255, 31, 15);
    // Alpha applies to both ends of the gradient, but the gloss on top keeps its own strength.
    c.Fill(r, paint::Linear({0, 0}, {0, 32}, WithAlpha(Lighten(a, 0.2f), alpha), WithAlpha(b, alpha)));
    Gloss(c, r, 0.3f);
    return c;
}

Shape Heart(float cx, float cy, float s) {
    return SmoothUnion(
        Union(Circle(cx - 20 * s, cy - 14 * s, 24 * s), Circle(cx + 20 * s, cy - 14 * s, 24 * s)),
        Polygon({{cx - 42 * s, cy - 6 * s}, {cx + 42 * s, cy - 6 * s}, {cx, cy + 44 * s}}), 6 * s);
}

// Each tooth is a bar from the centre to the rim, turned in steps of an eighth of a circle, and
// the disc hides the inner ends. The hole must be cut last because the bars run through the
// middle.
Shape Gear(float cx, float cy, float r) {
    Shape g = Circle(cx, cy, r * 0.72f);
    for (int i = 0; i < 8; ++i)
        g = Union(g, Rotated(RoundRect(cx - r * 0.16f, cy - r, cx + r * 0.16f, cy, 3), cx, cy, i * kPi / 4));
    return Subtract(g, Circle(cx, cy, r * 0.3f));
}

// Points left. The shaft starts at -10, inside the head that ends at -4, so the two join without a
// gap.
Shape Arrow(float cx, float cy, float s) {
    return Union(Polygon({{cx - 40 * s, cy}, {cx - 4 * s, cy - 34 * s}, {cx - 4 * s, cy + 34 * s}}),
                 RoundRect(cx - 10 * s, cy - 13 * s, cx + 40 * s, cy + 13 * s, 5 * s));
}

// The name is the file name under art/ui and the key by which Pack finds its badge. The size is
// the side of the square canvas, and the coordinates in draw have to be written for it: nothing
// scales them.
struct Icon {
    std::string name;
    std::function<void(Canvas&)> draw;
    int size = 128;
};

// Builds the whole table anew at each call. The closures draw nothing until they are called with a
// canvas of the icon's size.
std::vector<Icon> Icons() {
    // The shape is captured by value because the closure is used long after the table has been
    // built.
    auto plain = [](Shape s) { return [s](Canvas& c) { Glyph(c, s, kWhite); }; };
    std::vector<Icon> v = {
        {"heart", [](Canvas& c) {
             Shape h = Heart(64, 64, 1.1f);
             c.Fill(Offset(h, 4), Rgb(0x5A0A14));
             c.Fill(h, paint::Ball({64, 56}, 56, Rgb(0xE53950)));
             c.Fill(Rotated(Ellipse(44, 42, 12, 7), 44, 42, -0.6f), Color{1, 1, 1, 0.6f}, 4);
         }},
        {"heart_empty", [](Canvas& c) {
             // The same shape and rim width as the full heart, so one can replace the other
             // without a jump. The star pairs are built the same way; change both together.
             Shape h = Heart(64, 64, 1.1f);
             c.Fill(Offset(h, 4), Rgb(0x2A2A2A));
             c.Fill(h, Color{0.45f, 0.45f, 0.48f, 0.75f});
         }},
        {"star", [](Canvas& c) {
             Shape s = Star(64, 68, 60, 27, 5);
             c.Fill(Offset(s, 4), Rgb(0x7A4A00));
             c.Fill(s, paint::Ball({64, 64}, 58, Rgb(0xFFC107), 0.5f, 0.3f));
         }},
        {"star_empty", [](Canvas& c) {
             Shape s = Star(64, 68, 60, 27, 5);
             c.Fill(Offset(s, 4), Rgb(0x2A2A2A));
             c.Fill(s, Color{0.45f, 0.45f, 0.48f, 0.75f});
         }},
        {"lock", [](Canvas& c) {
             // The legs are centred at x 40 and 88, which is 24 either side of the ring's centre
             // and equal to its radius, so they continue the arc. They end at y 64, and the body,
             // drawn next from y 58, hides the ends.
             Shape shackle = Union(Intersect(Ring(64, 50, 24, 7), HalfPlane({0, 50}, {0, 1})),
                                   Union(RoundRect(33, 48, 47, 64, 2), RoundRect(81, 48, 95, 64, 2)));
             Glyph(c, shackle, Rgb(0xB0BEC5));
             Shape body = RoundRect(24, 58, 104, 116, 12);
             Glyph(c, body, Rgb(0xFFB300));
             c.Fill(Union(Circle(64, 80, 9), Polygon({{58, 82}, {70, 82}, {67, 102}, {61, 102}})), Rgb(0x4E342E));
         }},
        {"check", [](Canvas& c) { Glyph(c, Polyline({{26, 66}, {52, 92}, {102, 36}}, 11), Rgb(0x43A047), 5); }},
        {"cross", [](Canvas& c) {
             Glyph(c, Union(Segment({32, 32}, {96, 96}, 11), Segment({96, 32}, {32, 96}, 11)), Rgb(0xE53935), 5);
         }},
        {"coin", [](Canvas& c) {
             c.Fill(Circle(64, 64, 58), Rgb(0x8A5A00));
             c.Fill(Circle(64, 64, 54), paint::Ball({64, 64}, 54, Rgb(0xFFC107), 0.5f, 0.3f));
             c.Fill(Ring(64, 64, 42, 2.5f), Rgb(0xC78F00));
             c.Text("C", 64, 64, 56, Rgb(0xB07800), Rgb(0xFFF3B0), 2);
         }},
        {"gem", [](Canvas& c) {
             Shape g = Polygon({{30, 44}, {48, 22}, {80, 22}, {98, 44}, {64, 108}});
             c.Fill(Offset(g, 4), Rgb(0x0D2B5E));
             c.Fill(g, paint::Linear({30, 22}, {98, 108}, Rgb(0x80DEEA), Rgb(0x1565C0)));
             c.Fill(Polygon({{30, 44}, {98, 44}, {64, 108}}), Color{0.1f, 0.3f, 0.8f, 0.35f});
             c.Fill(Polygon({{48, 22}, {64, 44}, {80, 22}}), Color{1, 1, 1, 0.4f});
         }},
        {"xp", [](Canvas& c) {
             // A six-pointed star with radii 58 and 50 is nearly a regular hexagon, whose sides
             // come within 58 × cos 30° = 50.2 of the centre. The turn by 30 degrees is half the
             // step between points.
             Shape h = Rotated(Star(64, 64, 58, 50, 6), 64, 64, kPi / 6);
             c.Fill(Offset(h, 4), Rgb(0x0D2B5E));
             c.Fill(h, paint::Ball({64, 64}, 58, Rgb(0x29B6F6)));
             c.Text("XP", 64, 64, 40, kWhite, Rgb(0x0D47A1), 3);
         }},
        {"points", [](Canvas& c) {
             Shape s = Star(64, 64, 60, 44, 12);
             c.Fill(Offset(s, 4), Rgb(0x3A0D5E));
             c.Fill(s, paint::Ball({64, 64}, 58, Rgb(0xAB47BC)));
             c.Text("P", 64, 64, 52, kWhite, Rgb(0x4A148C), 3);
         }},
        {"pause", plain(Union(RoundRect(34, 28, 56, 100, 6), RoundRect(72, 28, 94, 100, 6)))},
        {"play", plain(Offset(Polygon({{44, 32}, {96, 64}, {44, 96}}), 4))},
        {"restart", [](Canvas& c) {
             Shape arc = Intersect(Ring(64, 66, 32, 8), Union(HalfPlane({64, 0}, {-1, 0}), HalfPlane({0, 66}, {0, -1})));
             Glyph(c, Union(arc, Polygon({{64, 16}, {86, 34}, {64, 52}})), kWhite);
         }},
        {"home", plain(Union(Polygon({{16, 62}, {64, 18}, {112, 62}}),
                             Subtract(RoundRect(30, 56, 98, 110, 4), RoundRect(54, 78, 74, 112, 3))))},
        {"shop", [](Canvas& c) {
             Glyph(c, Union(Ring(64, 42, 18, 5), RoundRect(24, 44, 104, 112, 10)), kWhite);
             c.Text("$", 64, 80, 40, Rgb(0xF4511E));
         }},
        {"inventory", [](Canvas& c) {
             Glyph(c, RoundRect(18, 52, 110, 110, 8), Rgb(0xA1663A));
             Glyph(c, RoundRect(14, 30, 114, 56, 8), Rgb(0x8D5530));
             c.Fill(RoundRect(56, 46, 72, 66, 3), Rgb(0xFFC107));
         }},
        {"settings", plain(Gear(64, 64, 50))},
        {"close", plain(Union(Segment({36, 36}, {92, 92}, 10), Segment({92, 36}, {36, 92}, 10)))},
        {"back", plain(Arrow(64, 64, 1.2f))},
        {"quit", plain(Union(Subtract(Ring(64, 68, 36, 8), Polygon({{64, 68}, {40, 14}, {88, 14}})),
                             RoundRect(56, 16, 72, 66, 6)))},
        {"web", [](Canvas& c) {
             Shape g = Union(Union(Ring(64, 64, 46, 5), Outline(Ellipse(64, 64, 20, 46), 4)),
                             Union(RoundRect(18, 61, 110, 67, 2), RoundRect(61, 18, 67, 110, 2)));
             Glyph(c, g, kWhite);
         }},
        {"plus", plain(Union(RoundRect(54, 20, 74, 108, 6), RoundRect(20, 54, 108, 74, 6)))},
        {"minus", plain(RoundRect(20, 54, 108, 74, 6))},
        {"clock", [](Canvas& c) {
             Glyph(c, Circle(64, 64, 50), Rgb(0xFFFFFF));
             c.Fill(Ring(64, 64, 44, 3), Rgb(0x37474F));
             c.Fill(Segment({64, 64}, {64, 30}, 4), Rgb(0x37474F));
             c.Fill(Segment({64, 64}, {88, 74}, 4), Rgb(0xE53935));
         }},
        {"ad", [](Canvas& c) {
             Glyph(c, RoundRect(10, 28, 118, 100, 14), Rgb(0xFFB300));
             c.Fill(Polygon({{88, 44}, {110, 64}, {88, 84}}), Color{1, 1, 1, 0.0f});
             c.Text("AD", 64, 64, 44, Rgb(0xFFFFFF), Rgb(0x5D4037), 3);
         }},
        {"gift", [](Canvas& c) {
             Glyph(c, RoundRect(20, 56, 108, 112, 6), Rgb(0xE53935));
             Glyph(c, RoundRect(14, 40, 114, 60, 6), Rgb(0xEF5350));
             c.Fill(RoundRect(56, 40, 72, 112, 2), Rgb(0xFFD54F));
             // The loops lie 14 either side of x 64 and turn by opposite angles about the same
             // knot, so they mirror each other.
             c.Fill(Union(Rotated(Ellipse(50, 30, 16, 9), 64, 38, 0.5f), Rotated(Ellipse(78, 30, 16, 9), 64, 38, -0.5f)),
                    Rgb(0xFFD54F));
         }},
        {"combo", [](Canvas& c) {
             Shape s = Star(64, 64, 62, 40, 10);
             c.Fill(Offset(s, 4), Rgb(0x6A1B00));
             c.Fill(s, paint::Radial({64, 64}, 62, Rgb(0xFFEB3B), Rgb(0xFF6D00)));
             c.Text("x2", 64, 66, 44, kWhite, Rgb(0x8E2400), 3);
         }},
        {"spinner", [](Canvas& c) {
             for (int i = 0; i < 12; ++i) {
                 float a = i * kPi / 6;
                 // Opacity climbs evenly from 0.15 at the first dot to 1 at the twelfth, where i /
                 // 11 is 1. The jump between the last and the first shows the direction.
                 c.Fill(Circle(64 + std::cos(a) * 44, 64 + std::sin(a) * 44, 9), Color{1, 1, 1, 0.15f + 0.85f * i / 11.f});
             }
         }},
        {"avatar_placeholder", [](Canvas& c) {
             c.Fill(Circle(64, 64, 62), Rgb(0x90A4AE));
             // The shoulders reach y 158, far below the disc, so the figure is cut to the disc's
             // outline.
             c.Fill(Intersect(Union(Circle(64, 50, 24), Ellipse(64, 118, 44, 40)), Circle(64, 64, 62)), Rgb(0xECEFF1));
         }},
        {"toggle_on", [](Canvas& c) {
             Glyph(c, RoundRect(6, 6, 58, 58, 12), Rgb(0x43A047), 3);
             c.Fill(Polyline({{18, 32}, {28, 43}, {46, 20}}, 4.5f), kWhite);
         }, 64},
        {"toggle_off", [](Canvas& c) { Glyph(c, RoundRect(6, 6, 58, 58, 12), Rgb(0x9E9E9E), 3); }, 64},
        {"slider_handle", [](Canvas& c) {
             c.Fill(Circle(32, 32, 28), Rgb(0x37474F));
             c.Fill(Circle(32, 32, 25), paint::Ball({32, 32}, 25, Rgb(0xFFFFFF), 0.2f, 0.25f));
         }, 64},
        {"star_small", [](Canvas& c) {
             Shape s = Star(32, 34, 29, 13, 5);
             c.Fill(Offset(s, 2.5f), Rgb(0x7A4A00));
             c.Fill(s, paint::Ball({32, 32}, 28, Rgb(0xFFC107), 0.5f, 0.3f));
         }, 64},
        {"star_small_empty", [](Canvas& c) {
             Shape s = Star(32, 34, 29, 13, 5);
             c.Fill(Offset(s, 2.5f), Rgb(0x2A2A2A));
             c.Fill(s, Color{0.45f, 0.45f, 0.48f, 0.75f});
         }, 64},
    };
    return v;
}

// ---- logos, shop and skins ------------------------------------------------------------

Canvas Logo(bool neon) {
    Canvas c(512, 256);
    if (neon) {
        c.Fill(RoundRect(8, 8, 504, 248, 40), Color{0.05f, 0.02f, 0.12f, 0.85f});
        c.Fill(Outline(RoundRect(16, 16, 496, 240, 34), 3), Rgb(0x18FFFF), 3);
        // Each neon word is drawn twice in the same place: first with a wide translucent outline
        // as a glow, then with a thin solid one on top.
        c.Text("Fruit", 256, 86, 76, Rgb(0xFFFFFF), Color{1, 0.2f, 0.8f, 0.5f}, 8);
        c.Text("Fruit", 256, 86, 76, Rgb(0xFFE0F7), Rgb(0xFF4FD8), 3);
        c.Text("Slice", 256, 172, 92, Rgb(0xE0FFFF), Color{0.1f, 1, 1, 0.5f}, 8);
        c.Text("Slice", 256, 172, 92, Rgb(0xE0FFFF), Rgb(0x18FFFF), 3);
        return c;
    }
    // An orange slice behind the words and a blade swoosh through them.
    c.Fill(Circle(92, 120, 70), Rgb(0x8A3A00));
    c.Fill(Circle(92, 120, 66), Rgb(0xFF9800));
    c.Fill(Circle(92, 120, 56), Rgb(0xFFF3E0));
    c.Fill(Circle(92, 120, 50), paint::Radial({92, 120}, 50, Rgb(0xFFCC80), Rgb(0xFFA726)));
    for (int i = 0; i < 8; ++i) {
        float a = i * kPi / 4;
        c.Fill(Segment({92, 120}, {92 + std::cos(a) * 50, 120 + std::sin(a) * 50}, 1.8f), Rgb(0xFFF3E0));
    }
    // The plain dark word, 4 pixels right and down of the coloured one drawn next, acts as its
    // shadow. Move both when a word moves.
    c.Text("Fruit", 280, 84, 84, Rgb(0x3B1600), {}, 0);
    c.Text("Fruit", 276, 80, 84, Rgb(0xFFEB3B), Rgb(0xB71C1C), 5);
    c.Text("Slice", 300, 174, 96, Rgb(0x3B1600), {}, 0);
    c.Text("Slice", 296, 170, 96, Rgb(0x76FF03), Rgb(0x1B5E20), 5);
    // Comes last so that the swoosh passes over the words.
    c.Fill(Polygon({{150, 132}, {504, 112}, {500, 120}, {160, 138}}), Color{1, 1, 1, 0.85f}, 1.5f);
    return c;
}

Canvas StudioLogo() {
    Canvas c(512, 256);
    c.Fill(RoundRect(8, 48, 504, 208, 30), paint::Linear({0, 48}, {0, 208}, Rgb(0x455A64), Rgb(0x263238)));
    c.Text("Pépin Studio", 256, 128, 64, Rgb(0xFFFFFF), Rgb(0x000000), 3);
    return c;
}

// A blade icon: a katana across the picture with a trail of the blade's colours.
Canvas BladeIcon(const std::vector<Color>& trail) {
    Canvas c(128, 128);
    auto trailPaint = [trail](float x, float y) {
        // Measures along the diagonal, 0 at the bottom left and 1 at the top right, then scales to
        // the gaps between colours. With five colours the centre gives 0.5 × 4 = 2, exactly the
        // third colour. The trail needs at least two colours, since the unsigned subtractions
        // would wrap on a shorter list.
        float t = std::clamp((x + (128 - y)) / 256.f, 0.f, 1.f) * (trail.size() - 1);
        // At the very end t equals the last index. Holding i at the last but one makes the mix
        // factor 1 there instead of reading past the list.
        size_t i = std::min(static_cast<size_t>(t), trail.size() - 2);
        return Mix(trail[i], trail[i + 1], t - i);
    };
    c.Fill(Bezier({10, 110}, {40, 40}, {118, 14}, 10), trailPaint, 6, 0.8f);
    Shape blade = Polygon({{30, 100}, {104, 22}, {112, 18}, {108, 28}, {36, 106}});
    c.Fill(Offset(blade, 2), Rgb(0x263238));
    c.Fill(blade, paint::Linear({30, 100}, {110, 20}, Rgb(0xECEFF1), Rgb(0x90A4AE)));
    c.Fill(Rotated(RoundRect(20, 96, 46, 104, 3), 33, 100, -0.8f), Rgb(0xFFC107));
    c.Fill(Segment({14, 122}, {30, 104}, 5), Rgb(0x3E2723));
    return c;
}

Canvas LineSkin(const std::vector<Color>& colors) {
    Canvas c(256, 64);
    auto grad = [colors](float x, float) {
        // The same mixing as in BladeIcon, but along x only, and with the same need for two
        // colours or more.
        float t = std::clamp(x / 256.f, 0.f, 1.f) * (colors.size() - 1);
        size_t i = std::min(static_cast<size_t>(t), colors.size() - 2);
        return Mix(colors[i], colors[i + 1], t - i);
    };
    std::vector<Vec2> pts;
    // 25 points from x 12 to 242.4. The sine runs to 6.24, just short of 2 pi, so the line makes
    // almost one full wave and ends near the height at which it began.
    for (int i = 0; i <= 24; ++i) pts.push_back({12 + i * 9.6f, 32 + std::sin(i * 0.26f) * 14});
    // A wide stroke at 35% of each colour's strength goes under the narrow one and forms a halo
    // along the line.
    c.Fill(
        Polyline(pts, 8), [grad](float x, float y) { return WithAlpha(grad(x, y), 0.35f); }, 6);
    c.Fill(Polyline(pts, 4), grad, 1);
    return c;
}

// Robot and panda draw everything themselves and return early. The other three share shoulders,
// head and eyes and add their own details. A name that is not known raises no error: it gets the
// last background colour and the rookie's face, so the spellings must match the list in
// AddPictureTasks.
Canvas Avatar(const std::string& who) {
    Canvas c(128, 128);
    Shape disc = Circle(64, 64, 60);
    // Robot has no line of its own here and takes the final colour.
    Color bg = who == "rookie"  ? Rgb(0x4FC3F7)
               : who == "ninja" ? Rgb(0xE53935)
               : who == "chef"  ? Rgb(0xFFB74D)
               : who == "panda" ? Rgb(0x81C784)
                                : Rgb(0x9575CD);
    c.Fill(Offset(disc, 3), Rgb(0x263238));
    c.Fill(disc, paint::Radial({64, 50}, 70, Lighten(bg, 0.3f), bg));
    // Cuts a part to the disc, for those that would otherwise stick out, such as the shoulders
    // that reach y 150.
    auto in = [&](const Shape& s) { return Intersect(s, disc); };
    Color skin = Rgb(0xFFCC9A), ink = Rgb(0x212121);
    if (who == "robot") {
        c.Fill(in(RoundRect(30, 36, 98, 100, 12)), Rgb(0xB0BEC5));
        c.Fill(in(RoundRect(38, 50, 90, 74, 8)), Rgb(0x263238));
        c.Fill(Circle(52, 62, 6), Rgb(0x18FFFF));
        c.Fill(Circle(76, 62, 6), Rgb(0x18FFFF));
        c.Fill(RoundRect(48, 84, 80, 90, 2), Rgb(0x455A64));
        c.Fill(Segment({64, 36}, {64, 20}, 2.5f), Rgb(0x78909C));
        c.Fill(Circle(64, 18, 5), Rgb(0xFF5252));
        return c;
    }
    if (who == "panda") {
        c.Fill(Circle(36, 36, 14), ink);
        c.Fill(Circle(92, 36, 14), ink);
        c.Fill(in(Circle(64, 68, 40)), Rgb(0xFAFAFA));
        c.Fill(Rotated(Ellipse(48, 64, 10, 13), 48, 64, 0.5f), ink);
        c.Fill(Rotated(Ellipse(80, 64, 10, 13), 80, 64, -0.5f), ink);
        c.Fill(Circle(49, 63, 3), Rgb(0xFFFFFF));
        c.Fill(Circle(79, 63, 3), Rgb(0xFFFFFF));
        c.Fill(Ellipse(64, 82, 7, 5), ink);
        return c;
    }
    c.Fill(in(Ellipse(64, 120, 46, 30)),
           who == "chef" ? Rgb(0xFAFAFA) : (who == "ninja" ? ink : Rgb(0x1E88E5)));
    c.Fill(Circle(64, 66, 32), skin);
    c.Fill(Circle(52, 64, 4), ink);
    c.Fill(Circle(76, 64, 4), ink);
    if (who == "ninja") {
        // The hood is larger than the head, 36 against 32, and the slot from y 54 to 74 leaves the
        // eyes at y 64 uncovered.
        c.Fill(Subtract(Circle(64, 64, 36), RoundRect(30, 54, 98, 74, 8)), ink);
        c.Fill(RoundRect(30, 40, 98, 48, 3), Rgb(0xE53935));
    } else if (who == "chef") {
        c.Fill(Intersect(Bezier({50, 80}, {64, 90}, {78, 80}, 2), disc), ink);
        Shape hat = Union(Union(Circle(48, 26, 14), Circle(80, 26, 14)),
                          Union(Circle(64, 18, 16), RoundRect(44, 24, 84, 40, 3)));
        c.Fill(Offset(hat, 2), Rgb(0xBDBDBD));
        c.Fill(hat, Rgb(0xFFFFFF));
    } else {
        c.Fill(Bezier({52, 80}, {64, 88}, {76, 80}, 2), ink);
        c.Fill(Intersect(Circle(64, 58, 34), HalfPlane({0, 44}, {0, 1})), Rgb(0x6D4C41));
        // The band from y 42 to 50 covers the straight edge at y 44 where the hair is cut.
        c.Fill(RoundRect(30, 42, 98, 50, 3), Rgb(0xFFFFFF));
    }
    return c;
}

// The kind must be the name of an icon. If none matches, the stack is drawn in the fallback blue
// without a badge and nothing is reported.
Canvas Pack(const std::string& kind, bool large) {
    Canvas c(128, 128);
    int n = large ? 5 : 2;
    Color col = kind == "coin" ? Rgb(0xFFC107) : kind == "points" ? Rgb(0xAB47BC) : Rgb(0x29B6F6);
    for (int i = 0; i < n; ++i) {
        // Centres the stack on x 64: five pieces stand at -28 to 28 in steps of 14, two at -11 and
        // 11. Every second piece is raised by 10.
        float x = 64 + (i - (n - 1) / 2.f) * (large ? 14 : 22), y = 84 - (i % 2) * 10.f;
        c.Fill(Ellipse(x, y + 6, 34, 14), Darken(col, 0.5f));
        c.Fill(Ellipse(x, y, 34, 14), paint::Linear({0, y - 14}, {0, y + 14}, Lighten(col, 0.4f), col));
    }
    // The balance the pack credits, with the icon its label shows.
    for (const Icon& icon : Icons())
        if (icon.name == kind) {
            // The icon is drawn at its own size, because its coordinates are fixed, and then
            // halved. 128 becomes 64, and placing that at x 32 centres it above the stack.
            Canvas badge(icon.size, icon.size);
            icon.draw(badge);
            c.Draw(badge.Downscaled(2), 32, 6);
        }
    return c;
}

Canvas Portrait(Color robe, Color hair, bool beard) {
    Canvas c(256, 256);
    c.Fill(RoundRect(4, 4, 252, 252, 30), paint::Linear({0, 0}, {0, 256}, Rgb(0xFFF8E1), Rgb(0xFFE0B2)));
    c.Fill(Ellipse(128, 260, 100, 70), robe);
    c.Fill(Circle(128, 120, 62), Rgb(0xFFCC9A));
    // The hair circle is a little larger than the head, 66 against 62, so the hair stands out
    // around it.
    c.Fill(Intersect(Circle(128, 106, 66), HalfPlane({0, 96}, {0, 1})), hair);
    c.Fill(Circle(106, 124, 7), Rgb(0x212121));
    c.Fill(Circle(150, 124, 7), Rgb(0x212121));
    // The beard takes the place of the mouth; a bearded figure gets no smile.
    if (beard)
        c.Fill(Intersect(Ellipse(128, 170, 44, 34), HalfPlane({0, 150}, {0, -1})), Rgb(0xEEEEEE));
    else
        c.Fill(Bezier({108, 152}, {128, 168}, {148, 152}, 3), Rgb(0x212121));
    return c;
}

Canvas Solid(int w, int h, Color col) {
    Canvas c(w, h);
    c.Clear(col);
    return c;
}

}  // namespace

// Only queues work; the drawing happens later, when the worker threads run the tasks, possibly
// several at once. Each task therefore has to own what it uses and write paths that no other task
// writes.
void AddPictureTasks(std::vector<Task>& tasks) {
    // Backgrounds: the full picture, plus the 16:9 thumbnails the shop and the skins show.
    for (auto& bg : Backgrounds()) {
        // Captured by value, since the table from Backgrounds is gone by the time the task runs.
        tasks.push_back([bg](Output& out) {
            Canvas c = bg.make();
            out.Picture("art/bg/" + bg.name + ".png", c);
            const std::string shop[] = {"orchard", "beach", "bamboo", "nightcity", "space"};
            const std::string skins[] = {"dojo", "beach", "night"};
            // The names must be spelt as in Backgrounds; a wrong one just yields no thumbnail.
            // Beach is in both lists, so its task writes three files.
            bool inShop = std::find(std::begin(shop), std::end(shop), bg.name) != std::end(shop);
            bool inSkins = std::find(std::begin(skins), std::end(skins), bg.name) != std::end(skins);
            if (inShop || inSkins) {
                // Scaled once and shared by both folders: 960 by 540 becomes 320 by 180.
                Canvas thumb = c.Downscaled(3);
                if (inShop) out.Picture("art/shop/bg_" + bg.name + ".png", thumb);
                if (inSkins) out.Picture("art/skins/bg_" + bg.name + ".png", thumb);
            }
        });
    }
    tasks.push_back([](Output& out) {
        out.Picture("art/bomb.png", Bomb(Rgb(0x2B2B38), Rgb(0x9E9E9E)));
        // The same colours as the bomb in the line above, so the black skin looks like the
        // standard bomb. Change them together.
        out.Picture("art/skins/bomb_black.png", Bomb(Rgb(0x2B2B38), Rgb(0x9E9E9E)));
        out.Picture("art/skins/bomb_red.png", Bomb(Rgb(0xC62828), Rgb(0x9E9E9E)));
        out.Picture("art/skins/bomb_gold.png", Bomb(Rgb(0xE0A800), Rgb(0x6D4C41)));
        out.Picture("art/explosion.png", Explosion());
        out.Picture("art/fx/blast.png", Blast());
        out.Picture("art/fx/line_soft.png", LineSoft());
    });
    tasks.push_back([](Output& out) {
        out.Picture("art/ui/panel.png", Panel(Rgb(0xFFF8E7), Rgb(0xF3D9A8), Rgb(0x6D3F1A)));
        out.Picture("art/ui/panel_dark.png", Panel(Rgb(0x37474F), Rgb(0x263238), Rgb(0x101518)));
        out.Picture("art/ui/panel_white.png", Panel(Rgb(0xFFFFFF), Rgb(0xF0F0F0), Rgb(0xB0B0B0)));
        out.Picture("art/ui/button.png", Button(256, 96, Rgb(0xFF8F00), false));
        out.Picture("art/ui/button_pressed.png", Button(256, 96, Rgb(0xFF8F00), true));
        out.Picture("art/ui/button_green.png", Button(256, 96, Rgb(0x43A047), false));
        out.Picture("art/ui/button_white.png", Button(256, 96, Rgb(0xF5F5F5), false));
        out.Picture("art/ui/tab.png", Button(192, 72, Rgb(0xFFFFFF), false));
        out.Picture("art/ui/button_round.png", RoundButton(Rgb(0x29B6F6)));
        out.Picture("art/ui/button_round_white.png", RoundButton(Rgb(0xF5F5F5)));
        out.Picture("art/ui/white.png", Solid(16, 16, {1, 1, 1, 1}));
        out.Picture("art/ui/bar_fill.png", Bar(Rgb(0x76FF03), Rgb(0x33A02C)));
        out.Picture("art/ui/xp_bar_fill.png", Bar(Rgb(0x4FC3F7), Rgb(0x1565C0)));
        out.Picture("art/ui/points_bar_fill.png", Bar(Rgb(0xFFD54F), Rgb(0xF57C00)));
        out.Picture("art/ui/bar_back.png", Bar(Rgb(0x263238), Rgb(0x101518), 0.85f));
        out.Picture("art/ui/slider_back.png", Bar(Rgb(0x90A4AE), Rgb(0x546E7A)));
        out.Picture("art/ui/slider_fill.png", Bar(Rgb(0x4FC3F7), Rgb(0x0288D1)));
        Canvas frame(256, 32);
        // Only the outline is painted and the inside stays transparent. The canvas has the size
        // that Bar uses, so the frame fits over a bar.
        frame.Fill(Outline(RoundRect(3, 3, 253, 29, 13), 2.5f), Rgb(0x212121));
        out.Picture("art/ui/bar_frame.png", frame);
        Canvas cell(128, 128);
        cell.Fill(RoundRect(4, 4, 124, 124, 16), Rgb(0xFFFFFF));
        cell.Fill(RoundRect(12, 12, 116, 116, 10), Color{0.92f, 0.92f, 0.92f, 1});
        out.Picture("art/ui/cell.png", cell);
        Canvas scroll(128, 128);
        scroll.Fill(RoundRect(2, 2, 126, 126, 18), Color{0, 0, 0, 0.35f});
        out.Picture("art/ui/scroll_back.png", scroll);
    });
    for (auto& icon : Icons()) {
        tasks.push_back([icon](Output& out) {
            // A canvas of the icon's own size, because most icons use 128 but some are written for
            // 64.
            Canvas c(icon.size, icon.size);
            icon.draw(c);
            out.Picture("art/ui/" + icon.name + ".png", c);
        });
    }
    tasks.push_back([](Output& out) {
        Canvas logo = Logo(false);
        out.Picture("art/logo.png", logo);
        out.Picture("art/skins/logo_classic.png", logo);
        out.Picture("art/skins/logo_neon.png", Logo(true));
        out.Picture("art/logo_studio.png", StudioLogo());
    });
    tasks.push_back([](Output& out) {
        const Color w{1, 1, 1, 1}, clear{1, 1, 1, 0.2f};
        // The name completes the file name, and the list goes to BladeIcon or LineSkin, so it must
        // hold at least two colours.
        struct B {
            const char* name;
            std::vector<Color> colors;
        };
        const B blades[] = {
            {"classic", {w, clear}},
            {"red", {Rgb(0xFF1744), Rgb(0xFF9100)}},
            {"blue", {Rgb(0x18FFFF), Rgb(0x2962FF)}},
            {"green", {Rgb(0xC6FF00), Rgb(0x00C853)}},
            {"gold", {Rgb(0xFFFF00), Rgb(0xFFAB00)}},
            {"rainbow", {Rgb(0xFF1744), Rgb(0xFFEA00), Rgb(0x00E676), Rgb(0x2979FF), Rgb(0xD500F9)}},
        };
        for (auto& b : blades)
            out.Picture(std::string("art/shop/blade_") + b.name + ".png", BladeIcon(b.colors));
        // White is listed twice because the gradient needs two ends even for a single colour.
        const B lines[] = {
            {"white", {w, w}},
            {"red", {Rgb(0xFF1744), Rgb(0xFF9100)}},
            {"blue", {Rgb(0x18FFFF), Rgb(0x2962FF)}},
            {"rainbow", {Rgb(0xFF1744), Rgb(0xFFEA00), Rgb(0x00E676), Rgb(0x2979FF), Rgb(0xD500F9)}},
        };
        for (auto& l : lines)
            out.Picture(std::string("art/skins/line_") + l.name + ".png", LineSkin(l.colors));
        for (const char* a : {"rookie", "ninja", "chef", "panda", "robot"})
            out.Picture(std::string("art/shop/avatar_") + a + ".png", Avatar(a));
        // These kinds are also icon names, which is how Pack finds the badge. Each gives a small
        // and a large picture.
        for (const char* kind : {"coin", "points", "xp"}) {
            out.Picture(std::string("art/shop/pack_") + kind + "_s.png", Pack(kind, false));
            out.Picture(std::string("art/shop/pack_") + kind + "_l.png", Pack(kind, true));
        }
    });
    tasks.push_back([](Output& out) {
        out.Picture("art/story/portrait_mentor.png", Portrait(Rgb(0x5D4037), Rgb(0xBDBDBD), true));
        out.Picture("art/story/portrait_pupil.png", Portrait(Rgb(0x1E88E5), Rgb(0x3E2723), false));
        out.Picture("art/story/popup_ch1.png", Portrait(Rgb(0x43A047), Rgb(0x6D4C41), false));
        out.Picture("art/story/popup_ch2.png", Portrait(Rgb(0xFB8C00), Rgb(0x212121), false));
        out.Picture("art/story/popup_ch3.png", Portrait(Rgb(0x8E24AA), Rgb(0xBDBDBD), true));
        Canvas ad(960, 540);
        ad.FillAll(paint::Linear({0, 0}, {960, 540}, Rgb(0x7C4DFF), Rgb(0x00BCD4)));
        ad.Text("Publicité", 480, 230, 96, Rgb(0xFFFFFF), Rgb(0x311B92), 4);
        ad.Text("(annonce de démonstration)", 480, 330, 40, Rgb(0xFFFFFF), {}, 0, false);
        out.Picture("art/ads/ad_fullscreen.png", ad);
        Canvas banner(320, 50);
        banner.FillAll(paint::Linear({0, 0}, {320, 0}, Rgb(0xFF6F00), Rgb(0xFFCA28)));
        banner.Text("Bannière de démonstration", 160, 25, 20, Rgb(0xFFFFFF), Rgb(0x5D2A00), 2);
        out.Picture("art/ads/ad_banner.png", banner);
    });
    (void)Seed;
}

}  // namespace assetgen
