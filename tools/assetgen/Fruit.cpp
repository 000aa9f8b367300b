// Fruit and vegetables: the whole piece, its two cut halves (the cut face shows the flesh)
// and a juice splash of the matching colour. Every picture is 128×128 with the piece centred,
// so a half drawn at the fruit's position lines up with the whole one.

#include <cmath>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Output.h"

namespace assetgen {
namespace {

// Kinds() builds a table of records, each holding a body shape, a closure that paints the outside
// and the colours of the cut face. Draw() turns one record into one picture chosen by part number.
// Halves run the same closure as the whole piece through a Pen that clips every stroke, then
// DrawFace() measures the body at the cut and paints the face on top. All randomness comes from
// fixed seeds or a hash of the name, so a picture comes out the same each time. AddFruitTasks()
// queues the pictures as tasks that carry their own copy of the record, while FruitPicture() looks
// one up by name.
constexpr int kSize = 128;
constexpr float kPi = 3.14159265f;

// Draws through a clip (everything for the whole fruit, a half plane for a half).
struct Pen {
    // Only a reference, so the Pen must not outlive the canvas it draws on; Draw() makes it as a
    // temporary for each call.
    Canvas& canvas;
    Shape clip;
    // Cutting each shape with the clip here means the draw closures need not know which part they
    // are painting. The feather acts on the intersected shape, so a soft fill is also soft along
    // the cut line, where the face is painted later.
    void Fill(const Shape& s, const Paint& p, float feather = 0, float opacity = 1) const {
        canvas.Fill(shape::Intersect(s, clip), p, feather, opacity);
    }
    void Fill(const Shape& s, Color c, float feather = 0) const { Fill(s, paint::Solid(c), feather); }
    void Modulate(const Shape& s, const std::function<float(float, float)>& f) const {
        canvas.Modulate(shape::Intersect(s, clip), f);
    }
};

// Selects the branch DrawPattern() runs on top of the flesh gradient. None adds nothing, so the
// face is then just rind, optional pith and flesh.
enum class Pattern { None, Segments, Seeds, RingSeeds, Core, Pit, Hollow, Chambers, CentreSeeds, CoreRing };

// Layers of the cut face from the outside in. Both widths are fractions taken off a radius of 1,
// so their sum must stay below 1 for any flesh to be left: the orange has 0.07 rind and 0.05 pith,
// which leaves flesh out to 0.88.
struct Face {
    Color rind;
    float rindWidth;  // fraction of the radius
    // Segments also draws its spokes and hub in this colour, so that pattern needs it set even
    // when pithWidth is 0.
    Color pith;
    float pithWidth;
    Color flesh;
    // Inner end of the flesh gradient, and also the fill of the core, hollow or chambers in the
    // patterns that have them.
    Color centre;
    Pattern pattern;
    // The Pit pattern uses this as the colour of the stone.
    Color seed;
};

// The name does three jobs: lookup key, file name and source of the random seed. It must be
// unique, and renaming a kind also changes its splash and the scatter of its seeds.
struct Kind {
    std::string name;
    std::string juice;  // splash colour family
    Color juiceColor;
    // Besides being painted by draw, this is sampled by DrawFace() to find the height of the cut,
    // so it must be the same shape the closure uses.
    Shape body;
    // Must capture by value, because the record is copied into tasks that run after the locals in
    // Kinds() are gone.
    std::function<void(const Pen&)> draw;
    Face face;
};

// Lights any paint by evaluating a mid-grey ball at the same point and using its brightness as a
// light level. A level of 0.75 lightens the base by 0.25 * 2 * 0.8 = 0.4, and 0.25 darkens it by
// 0.5. The extra 0.8 keeps the brightest spot from losing all its base colour.
Paint Shaded(Paint base, Vec2 c, float r, float light = 0.4f, float dark = 0.45f) {
    Paint ball = paint::Ball(c, r, {0.5f, 0.5f, 0.5f, 1}, light, dark);
    return [=](float x, float y) {
        Color b = base(x, y), s = ball(x, y);
        float k = s.r;  // 0.5 = unchanged
        return k >= 0.5f ? Lighten(b, (k - 0.5f) * 2 * 0.8f) : Darken(b, (0.5f - k) * 2);
    };
}

// Outline, lit body and a soft highlight: the look shared by every piece.
void Skin(const Pen& p, const Shape& body, Paint base, Vec2 c, float r, Color outline, float gloss = 0.5f) {
    // The grown body goes down first and the body itself then covers all but a rim about 2.2
    // pixels wide, which is what remains as the outline.
    p.Fill(shape::Offset(body, 2.2f), outline);
    p.Fill(body, Shaded(std::move(base), c, r));
    // The highlight sits up and to the left of c and is turned about its own centre, so it tilts
    // without moving. With c at (64, 66) and r 50 it is centred on (46, 43) with half axes 15 and
    // 7.
    Shape hl = shape::Rotated(shape::Ellipse(c.x - 0.36f * r, c.y - 0.46f * r, 0.3f * r, 0.14f * r),
                              c.x - 0.36f * r, c.y - 0.46f * r, -0.6f);
    // Clipping to the body shrunk by 3 pixels keeps the gloss off the outline, even on bodies that
    // are not round.
    p.Fill(shape::Intersect(hl, shape::Offset(body, -3)), Color{1, 1, 1, gloss}, 5);
}

// Flat-coloured version that derives the outline from the base. Pieces with a varying paint have
// no single colour to darken, so they call the other overload and pass an outline.
void Skin(const Pen& p, const Shape& body, Color base, Vec2 c, float r, float gloss = 0.5f) {
    Skin(p, body, paint::Solid(base), c, r, Darken(base, 0.6f), gloss);
}

// The ellipse starts at base and runs len to the right before it is turned about base, so the
// stalk end stays fixed. As y grows downwards, negative angles point up.
Shape Leaf(Vec2 base, float angle, float len, float width) {
    return shape::Rotated(shape::Ellipse(base.x + len / 2, base.y, len / 2, width / 2), base.x, base.y,
                          angle);
}

void DrawLeaf(const Pen& p, Vec2 base, float angle, float len, float width, Color green = Rgb(0x4CAF50)) {
    Shape leaf = Leaf(base, angle, len, width);
    p.Fill(shape::Offset(leaf, 1.8f), Darken(green, 0.55f));
    // Has to use the same angle and length as Leaf(), or the gradient and the vein would leave the
    // leaf's axis. The apple's leaf, from (68, 22) at -0.45 with length 28, ends near (93.2, 9.8).
    Vec2 tip{base.x + std::cos(angle) * len, base.y + std::sin(angle) * len};
    p.Fill(leaf, paint::Linear(base, tip, Lighten(green, 0.25f), Darken(green, 0.15f)));
    p.Fill(shape::Intersect(shape::Segment(base, tip, 0.8f), leaf), Darken(green, 0.35f));
}

void DrawStem(const Pen& p, Vec2 a, Vec2 b, float width = 3.f, Color c = Rgb(0x7A4A21)) {
    p.Fill(shape::Segment(a, b, width + 1.5f), Darken(c, 0.5f));
    p.Fill(shape::Segment(a, b, width), paint::Linear(a, b, Lighten(c, 0.2f), c));
}

// Skin dimples, fuzz or fibres: a noise multiplier.
std::function<float(float, float)> Grain(float scale, float amount, uint32_t seed) {
    return [=](float x, float y) { return 1.f - amount + amount * 2 * Noise(x * scale, y * scale, seed); };
}

// Flesh details inside the unit disc mapped onto the face ellipse.
void DrawPattern(const Pen& p, const Face& f, Vec2 c, float rx, float ry, uint32_t seed) {
    // Patterns are laid out in a unit disc and squeezed here to the face's proportions, so a
    // circle of seeds becomes an ellipse that matches the cut.
    auto at = [&](float u, float v) { return Vec2{c.x + u * rx, c.y + v * ry}; };
    Shape disc = shape::Ellipse(c.x, c.y, rx, ry);
    // Draw() passes a seed made from the name alone, so halves A and B get identical seeds on
    // their faces.
    Rng rng(seed);
    // Only the position goes through at(). The size stays in pixels, so seeds keep their shape
    // instead of being squeezed with the face.
    auto seedShape = [&](float u, float v, float size, float angle) {
        Vec2 q = at(u, v);
        return shape::Rotated(shape::Ellipse(q.x, q.y, size * 0.55f, size), q.x, q.y, angle);
    };
    switch (f.pattern) {
        case Pattern::None:
            break;
        case Pattern::Segments:
            for (int i = 0; i < 10; ++i) {
                float a = i * 2 * kPi / 10;
                p.Fill(shape::Intersect(shape::Segment(at(0, 0), at(std::cos(a), std::sin(a)), 0.9f), disc),
                       f.pith);
            }
            // The hub goes over the inner ends of the ten spokes and hides the point where they
            // all meet.
            p.Fill(shape::Ellipse(c.x, c.y, rx * 0.12f, ry * 0.12f), f.pith);
            break;
        case Pattern::Seeds:
            for (int i = 0; i < 14; ++i) {
                // The two declarators are evaluated in order, so the angle takes the first number
                // and the distance the second. Distances of 0.3 to 0.8 leave both the middle and
                // the edge of the flesh clear.
                float a = rng.Uniform(0, 2 * kPi), d = rng.Uniform(0.3f, 0.8f);
                p.Fill(seedShape(std::cos(a) * d, std::sin(a) * d, 2.6f, a), f.seed);
            }
            break;
        case Pattern::RingSeeds:
            p.Fill(shape::Ellipse(c.x, c.y, rx * 0.32f, ry * 0.32f), f.centre, 2);
            for (int i = 0; i < 22; ++i) {
                // Neighbours are about 0.286 radians apart and move by at most 0.1 each, so they
                // keep their order and a gap of at least 0.08. The band from 0.42 to 0.55 starts
                // outside the pale centre, which ends at 0.32.
                float a = i * 2 * kPi / 22 + rng.Uniform(-0.1f, 0.1f), d = rng.Uniform(0.42f, 0.55f);
                Vec2 q = at(std::cos(a) * d, std::sin(a) * d);
                // The direction is measured again in pixels because the squeeze to an ellipse
                // changes it; using a would leave seeds pointing away from the centre. The long
                // axis is along x before the turn.
                p.Fill(shape::Rotated(shape::Ellipse(q.x, q.y, 2.2f, 1.1f), q.x, q.y,
                                      std::atan2(q.y - c.y, q.x - c.x)),
                       f.seed);
            }
            break;
        case Pattern::Core:
            p.Fill(shape::Ellipse(c.x, c.y, rx * 0.34f, ry * 0.34f), f.centre, 3);
            for (int i = 0; i < 5; ++i) {
                // Starts at the top and steps by 72 degrees. seedShape() draws its long axis
                // upright, so the seed at the top needs a turn of 0; adding kPi / 2 to a gives
                // that and makes the others radial too.
                float a = i * 2 * kPi / 5 - kPi / 2;
                p.Fill(seedShape(std::cos(a) * 0.2f, std::sin(a) * 0.2f, 3.4f, a + kPi / 2), f.seed);
            }
            break;
        case Pattern::Pit: {
            Shape pit = shape::Ellipse(c.x, c.y, rx * 0.38f, ry * 0.5f);
            p.Fill(shape::Offset(pit, 1.5f), Darken(f.seed, 0.4f));
            // The ball's radius equals the stone's vertical half axis, so the shading spans its
            // full height. The darker, larger copy below it leaves a rim.
            p.Fill(pit, paint::Ball(c, ry * 0.5f, f.seed, 0.3f, 0.3f));
            p.Modulate(pit, Grain(0.5f, 0.15f, seed));
            break;
        }
        case Pattern::Hollow:
            p.Fill(shape::Ellipse(c.x, c.y, rx * 0.62f, ry * 0.62f),
                   paint::Radial(c, ry * 0.62f, f.centre, Darken(f.centre, 0.08f)));
            break;
        case Pattern::Chambers:
            for (int i = 0; i < 3; ++i) {
                float a = i * 2 * kPi / 3 - kPi / 2;
                // Chambers lie 0.42 from the centre with radius 0.3, so they span 0.12 to 0.72.
                // Their centres are about 0.73 apart, which leaves a wall of flesh between them.
                Vec2 q = at(std::cos(a) * 0.42f, std::sin(a) * 0.42f);
                p.Fill(shape::Ellipse(q.x, q.y, rx * 0.3f, ry * 0.3f), f.centre, 2);
                for (int s = 0; s < 4; ++s) {
                    float b = rng.Uniform(0, 2 * kPi);
                    p.Fill(
                        shape::Circle(q.x + std::cos(b) * rx * 0.14f, q.y + std::sin(b) * ry * 0.14f, 1.6f),
                        f.seed);
                }
            }
            break;
        case Pattern::CentreSeeds:
            for (int i = 0; i < 12; ++i) {
                float a = rng.Uniform(0, 2 * kPi), d = rng.Uniform(0.f, 0.3f);
                p.Fill(seedShape(std::cos(a) * d, std::sin(a) * d, 2.8f, a), f.seed);
            }
            break;
        case Pattern::CoreRing:
            p.Fill(shape::Ellipse(c.x, c.y, rx * 0.45f, ry * 0.45f), f.centre, 3);
            p.Fill(shape::Outline(shape::Ellipse(c.x, c.y, rx * 0.45f, ry * 0.45f), 0.7f),
                   Darken(f.flesh, 0.12f));
            break;
    }
}

// The cut face: an ellipse standing on the cut line, as high as the body is there.
void DrawFace(const Pen& p, const Kind& k, float cutX, uint32_t seed) {
    // Scans the column at cutX in quarter pixels and keeps the first and last samples inside the
    // body; -1 means none found yet. Gaps between them are ignored. For the orange, a circle at
    // (64, 66) with radius 50, this finds 16.25 and 115.75, so the face is centred on y = 66 with
    // ry 49.75.
    float y0 = -1, y1 = -1;
    for (float y = 0; y < kSize; y += 0.25f)
        if (k.body(cutX, y) < 0) {
            if (y0 < 0) y0 = y;
            y1 = y;
        }
    // The cut misses the body, so there is no height to build a face from.
    if (y0 < 0) return;
    Vec2 c{cutX, (y0 + y1) / 2};
    // Half as wide as it is high, so the face looks turned partly towards the viewer.
    float ry = (y1 - y0) / 2, rx = ry * 0.5f;
    const Face& f = k.face;
    Shape outer = shape::Ellipse(c.x, c.y, rx, ry);
    p.Fill(shape::Offset(outer, 2.2f), Darken(f.rind, 0.6f));
    p.Fill(outer, f.rind);
    // s is the outer radius of the next layer as a fraction of the face. For the orange the pith
    // is drawn at 0.93 and the flesh at 0.88; without pith the flesh lies directly on the rind.
    float s = 1 - f.rindWidth;
    if (f.pithWidth > 0) {
        p.Fill(shape::Ellipse(c.x, c.y, rx * s, ry * s), f.pith);
        s -= f.pithWidth;
    }
    Shape flesh = shape::Ellipse(c.x, c.y, rx * s, ry * s);
    p.Fill(flesh, paint::Radial(c, ry * s, f.centre, f.flesh));
    p.Modulate(flesh, Grain(0.35f, 0.05f, seed + 7));
    // Replaces the incoming clip with the flesh, so no seed or spoke can spill onto the pith or
    // rind.
    Pen inner{p.canvas, flesh};
    DrawPattern(inner, f, c, rx * s, ry * s, seed);
    // Wet shine on the flesh.
    p.Fill(shape::Intersect(shape::Ellipse(c.x - rx * 0.25f, c.y - ry * 0.45f, rx * 0.25f, ry * 0.2f), flesh),
           Color{1, 1, 1, 0.35f}, 3);
}

// Builds the whole table anew on each call. In every entry the body is made first and copied into
// both the record and the closure, so the two cannot drift apart. The order of strokes in a
// closure is the stacking order.
std::vector<Kind> Kinds() {
    using namespace shape;
    std::vector<Kind> k;

    {  // apple
        Shape body = Subtract(
            SmoothUnion(SmoothUnion(Circle(64, 74, 42), Circle(46, 56, 28), 10), Circle(82, 56, 28), 10),
            Ellipse(64, 24, 9, 7));
        k.push_back(
            {"apple",
             "red",
             Rgb(0xD81B25),
             body,
             [body](const Pen& p) {
                 Skin(p, body, Rgb(0xE3262B), {64, 68}, 50);
                 p.Fill(Intersect(Ellipse(84, 86, 16, 22), body), Color{1, 0.85f, 0.2f, 0.25f}, 10);
                 DrawStem(p, {64, 34}, {68, 14});
                 DrawLeaf(p, {68, 22}, -0.45f, 28, 13);
             },
             {Rgb(0xC81E25), 0.06f, {}, 0, Rgb(0xFBF0C9), Rgb(0xF1DFA2), Pattern::Core, Rgb(0x5A3215)}});
    }
    {  // orange
        Shape body = Circle(64, 66, 50);
        k.push_back({"orange",
                     "orange",
                     Rgb(0xFF8C1A),
                     body,
                     [body](const Pen& p) {
                         Skin(p, body, Rgb(0xFF8F1F), {64, 66}, 50);
                         // Comes after Skin() because it multiplies what is already on the canvas:
                         // shading and highlight take on the dimples too. The leaf star is painted
                         // afterwards and stays smooth.
                         p.Modulate(body, Grain(0.45f, 0.07f, 11));
                         p.Fill(Star(64, 18, 8, 3, 5), Rgb(0x3E8E2F));
                     },
                     {Rgb(0xF57F17),
                      0.07f,
                      Rgb(0xFFF1D6),
                      0.05f,
                      Rgb(0xFFA733),
                      Rgb(0xFFC76E),
                      Pattern::Segments,
                      {}}});
    }
    {  // lemon
        // Two small ellipses at the ends blend into the body to form the tips. The turn is applied
        // to the finished shape, so tips and body stay in line.
        Shape body = Rotated(
            SmoothUnion(Ellipse(64, 66, 47, 37), Union(Ellipse(16, 66, 9, 7), Ellipse(112, 66, 9, 7)), 8), 64,
            66, -0.3f);
        k.push_back({"lemon",
                     "yellow",
                     Rgb(0xFFE135),
                     body,
                     [body](const Pen& p) {
                         Skin(p, body, Rgb(0xFFE135), {64, 66}, 50);
                         p.Modulate(body, Grain(0.5f, 0.06f, 12));
                         DrawLeaf(p, {100, 46}, -1.2f, 26, 11);
                     },
                     {Rgb(0xF2CB00),
                      0.07f,
                      Rgb(0xFFFBE0),
                      0.05f,
                      Rgb(0xFFF27A),
                      Rgb(0xFFF9C4),
                      Pattern::Segments,
                      {}}});
    }
    {  // watermelon
        Shape body = Ellipse(64, 66, 57, 45);
        k.push_back({"watermelon",
                     "red",
                     Rgb(0xFF3B4E),
                     body,
                     [body](const Pen& p) {
                         Skin(p, body, Rgb(0x3DAA45), {64, 66}, 56, 0.4f);
                         p.Modulate(body, [](float x, float y) {
                             // v runs from -1 to 1 down the fruit and span is the relative half
                             // width at that height, so u runs from -1 to 1 between the edges of
                             // every row. Stripes therefore draw together at top and bottom. The
                             // floor of 0.05 avoids the root of a negative number and a division
                             // by zero for edge pixels just outside the ellipse.
                             float v = (y - 66) / 45, span = std::sqrt(std::max(0.05f, 1 - v * v));
                             float u = (x - 64) / (57 * span);
                             // Across the fruit the sine makes 3.2 full waves, and the noise
                             // shifts it by up to 1.6 radians so the stripes waver. Where it is
                             // above 0.5 the rind drops to 0.55 of its brightness.
                             float s = std::sin(u * kPi * 3.2f + Noise(x * 0.15f, y * 0.15f, 5) * 1.6f);
                             return 1 - 0.45f * SmoothStep(0.2f, 0.5f, s);
                         });
                     },
                     {Rgb(0x1F6E2A), 0.08f, Rgb(0xE6F5C0), 0.07f, Rgb(0xFF3B4E), Rgb(0xFF6B78),
                      Pattern::Seeds, Rgb(0x1A1A1A)}});
    }
    {  // banana: circles of changing radius along an arc
        std::vector<Vec2> spine;
        // Only a starting value; the first pass of the loop replaces it, so no circle is left at
        // the origin.
        Shape body = Circle(0, 0, 0);
        const Vec2 arc{64, -28};
        const float rad = 92;
        for (int i = 0; i <= 32; ++i) {
            // The arc's centre lies above the picture, so the curve hangs down. The middle, t =
            // 0.5, lands on (64, 64), and the 1.35 radians are split evenly on both sides.
            float t = i / 32.f, a = kPi / 2 + (t - 0.5f) * 1.35f;
            Vec2 q{arc.x + std::cos(a) * rad, arc.y + std::sin(a) * rad};
            spine.push_back(q);
            // The radius is about 9 at both ends and 21 in the middle. The sine starts at 0.08 of
            // a half turn rather than 0, which keeps the ends blunt.
            Shape c = Circle(q.x, q.y, 5 + 16 * std::sin(kPi * (0.08f + 0.84f * t)));
            body = i == 0 ? c : Union(body, c);
        }
        // With y pointing down, a growing angle runs from right to left here: s0 is the right end,
        // which gets the dark tip, and s1 the left end, which gets the stem.
        Vec2 s0 = spine.front(), s1 = spine.back();
        std::vector<Vec2> ridge;
        for (auto& q : spine) ridge.push_back({q.x, q.y - 6});
        k.push_back(
            {"banana",
             "yellow",
             Rgb(0xFFE066),
             body,
             [=](const Pen& p) {
                 // Drawn before the skin so the body covers the root of the stem.
                 DrawStem(p, s1, {s1.x + 10, s1.y - 12}, 3.5f, Rgb(0x8A6A2A));
                 Skin(p, body, Rgb(0xFFD93B), {64, 56}, 46);
                 p.Fill(Intersect(Polyline(ridge, 1.2f), Offset(body, -3)), Color{0.55f, 0.4f, 0, 0.35f}, 2);
                 p.Fill(Circle(s0.x, s0.y, 5), Rgb(0x4A3414));
             },
             {Rgb(0xF2C300),
              0.12f,
              {},
              0,
              Rgb(0xFFF6D5),
              Rgb(0xF6E6B0),
              Pattern::CentreSeeds,
              Rgb(0x8C6A3A)}});
    }
    {  // kiwi
        Shape body = Ellipse(64, 66, 50, 43);
        k.push_back(
            {"kiwi",
             "green",
             Rgb(0x8BC34A),
             body,
             [body](const Pen& p) {
                 Skin(p, body, Rgb(0x9A6634), {64, 66}, 50, 0.25f);
                 p.Modulate(body, Grain(0.9f, 0.12f, 21));
             },
             {Rgb(0x6B4423), 0.05f, {}, 0, Rgb(0x7DC243), Rgb(0xF4F7D8), Pattern::RingSeeds, Rgb(0x111111)}});
    }
    {  // peach
        Shape body = SmoothUnion(Circle(52, 68, 40), Circle(76, 68, 40), 12);
        // A position-based paint in canvas coordinates, running from the upper left to the lower
        // right. Moving the body means moving these points as well.
        Paint blush = paint::Linear({34, 40}, {100, 100}, Rgb(0xFFB36B), Rgb(0xFF5E57));
        k.push_back(
            {"peach",
             "orange",
             Rgb(0xFFA05C),
             body,
             [=](const Pen& p) {
                 Skin(p, body, blush, {64, 68}, 50, Rgb(0x8A2E22), 0.45f);
                 p.Fill(Intersect(Bezier({64, 32}, {56, 70}, {66, 106}, 1.6f), body),
                        Color{0.6f, 0.15f, 0.1f, 0.45f}, 2);
                 DrawStem(p, {64, 32}, {62, 18});
                 DrawLeaf(p, {63, 22}, -2.6f, 26, 12);
             },
             {Rgb(0xF07A55), 0.05f, {}, 0, Rgb(0xFFC35C), Rgb(0xFF9A3C), Pattern::Pit, Rgb(0x9A4B2A)}});
    }
    {  // plum
        Shape body = Ellipse(64, 68, 44, 47);
        k.push_back(
            {"plum",
             "purple",
             Rgb(0x8E3BA8),
             body,
             [body](const Pen& p) {
                 Skin(p, body, Rgb(0x7A2A8F), {64, 68}, 48);
                 p.Fill(Intersect(Bezier({66, 24}, {80, 66}, {68, 112}, 1.4f), body),
                        Color{0.2f, 0.05f, 0.3f, 0.5f}, 2);
                 // A pale, nearly transparent layer kept 6 pixels inside the body and feathered by
                 // 8, so it fades out before the edge and reads as a bloom.
                 p.Fill(Offset(body, -6), Color{0.75f, 0.8f, 1, 0.12f}, 8);
                 DrawStem(p, {64, 24}, {60, 10}, 2.5f);
             },
             {Rgb(0x5C1F70), 0.05f, {}, 0, Rgb(0xF4C34A), Rgb(0xE8A93B), Pattern::Pit, Rgb(0x8A4A1F)}});
    }
    {  // coconut
        Shape body = Circle(64, 66, 48);
        k.push_back({"coconut",
                     "white",
                     Rgb(0xF5F5F0),
                     body,
                     [body](const Pen& p) {
                         Skin(p, body, Rgb(0x7A4B27), {64, 66}, 48, 0.2f);
                         // Noise changes ten times faster across than down, which stretches it
                         // into upright fibres; the small x term in the second coordinate slants
                         // them. The factor runs from 0.75 to 1.2.
                         p.Modulate(body, [](float x, float y) {
                             return 0.75f + 0.45f * Noise(x * 0.9f, y * 0.09f + x * 0.05f, 31);
                         });
                         for (Vec2 e : {Vec2{54, 40}, Vec2{70, 38}, Vec2{62, 52}})
                             p.Fill(Ellipse(e.x, e.y, 4.5f, 4), Rgb(0x2E1A0C));
                     },
                     {Rgb(0x4A2C14), 0.13f, {}, 0, Rgb(0xFCFCF5), Rgb(0xE6EEF0), Pattern::Hollow, {}}});
    }
    {  // strawberry
        Shape body = SmoothUnion(Circle(64, 56, 38), Polygon({{32, 62}, {96, 62}, {64, 112}}), 14);
        k.push_back({"strawberry",
                     "red",
                     Rgb(0xE8283A),
                     body,
                     [body](const Pen& p) {
                         Skin(p, body, Rgb(0xE8283A), {64, 64}, 48);
                         for (int j = 0; j < 9; ++j)
                             for (int i = 0; i < 9; ++i) {
                                 // Odd rows move by 4.75, half of the 9.5 step, so the seeds are
                                 // staggered.
                                 float x = 26 + i * 9.5f + (j % 2) * 4.75f, y = 36 + j * 9;
                                 // Distances are negative inside, so this skips points outside the
                                 // body or less than 4 pixels from its edge, and no seed touches
                                 // the outline.
                                 if (body(x, y) > -4) continue;
                                 p.Fill(Ellipse(x, y, 1.4f, 2.2f), Rgb(0xFFE45C));
                             }
                         Shape crown = Star(64, 28, 24, 8, 6, 0.2f);
                         p.Fill(Offset(crown, 1.5f), Rgb(0x1E5E20));
                         p.Fill(crown, paint::Radial({64, 26}, 24, Rgb(0x6CCB4F), Rgb(0x2E8B30)));
                         DrawStem(p, {64, 26}, {66, 10}, 2.5f, Rgb(0x4E8F2F));
                     },
                     {Rgb(0xD81E32), 0.06f, {}, 0, Rgb(0xFF6F7F), Rgb(0xFFE0E4), Pattern::Segments, {}}});
        // Segments takes its spoke colour from pith, which the braces above left at the default
        // opaque black. The width stays 0, so no pith band appears.
        k.back().face.pith = Rgb(0xFFC9D0);
    }
    {  // tomato
        Shape body = Ellipse(64, 68, 52, 44);
        k.push_back(
            {"tomato",
             "red",
             Rgb(0xF03A2A),
             body,
             [body](const Pen& p) {
                 Skin(p, body, Rgb(0xF03A2A), {64, 68}, 52, 0.7f);
                 Shape calyx = Star(64, 28, 22, 6, 5, 0.3f);
                 p.Fill(Offset(calyx, 1.5f), Rgb(0x1E5E20));
                 p.Fill(calyx, Rgb(0x3FA23A));
                 DrawStem(p, {64, 28}, {67, 14}, 2.5f, Rgb(0x3F8A2F));
             },
             {Rgb(0xD72B1C), 0.05f, {}, 0, Rgb(0xF5503E), Rgb(0xFF9A80), Pattern::Chambers, Rgb(0xF8E08A)}});
    }
    {  // carrot
        // Growing the triangle by 6 pixels rounds its corners and gives the thin end some body.
        Shape body = Offset(Polygon({{24, 46}, {48, 22}, {106, 106}}), 6);
        k.push_back({"carrot",
                     "orange",
                     Rgb(0xFF8A1C),
                     body,
                     [body](const Pen& p) {
                         // The leaves come before the skin, so the top of the root hides where
                         // they join.
                         DrawLeaf(p, {36, 32}, -2.2f, 30, 9);
                         DrawLeaf(p, {36, 32}, -1.7f, 30, 9, Rgb(0x5DBB4A));
                         DrawLeaf(p, {36, 32}, -2.75f, 26, 9);
                         Skin(p, body, Rgb(0xFF8A1C), {60, 56}, 50);
                         for (int i = 0; i < 6; ++i) {
                             float t = 0.2f + i * 0.12f;
                             // Follows the axis from (36, 34), the middle of the triangle's top
                             // edge, to its point at (106, 106). With t from 0.2 to 0.8 the marks
                             // stay clear of both ends.
                             Vec2 q{36 + 70 * t, 34 + 72 * t};
                             Vec2 n{0.7f, -0.7f};
                             // Marks shorten with the taper, from 15.2 near the top to 6.8 near
                             // the tip. Each starts slightly across the axis and runs to one side,
                             // and the clip cuts off what passes the edge.
                             float len = 14 * (1 - t) + 4;
                             p.Fill(Intersect(Segment({q.x - n.x * len * 0.2f, q.y - n.y * len * 0.2f},
                                                      {q.x + n.x * len, q.y + n.y * len}, 0.9f),
                                              body),
                                    Color{0.6f, 0.25f, 0, 0.5f});
                         }
                     },
                     {Rgb(0xF07810), 0.06f, {}, 0, Rgb(0xFF9A33), Rgb(0xFFC266), Pattern::CoreRing, {}}});
    }
    {  // aubergine
        // The wide blend of 22 fills the waist between the small and the large circle, so they
        // read as one pear-like body.
        Shape body = SmoothUnion(Circle(50, 50, 24), Circle(76, 78, 36), 22);
        k.push_back(
            {"aubergine",
             "purple",
             Rgb(0x7B3FA0),
             body,
             [body](const Pen& p) {
                 Skin(p, body, Rgb(0x5B2A86), {66, 66}, 50, 0.65f);
                 Shape cap = Rotated(Star(42, 40, 20, 9, 5), 42, 40, 0.4f);
                 p.Fill(Offset(cap, 1.5f), Rgb(0x1E5E20));
                 p.Fill(cap, Rgb(0x4CA64A));
                 DrawStem(p, {40, 38}, {26, 22}, 3.5f, Rgb(0x4E8F2F));
             },
             {Rgb(0x3E1A60), 0.05f, {}, 0, Rgb(0xF3EACB), Rgb(0xE8DCA8), Pattern::Seeds, Rgb(0xB89B5E)}});
    }
    {  // bell pepper
        Shape body =
            SmoothUnion(SmoothUnion(Circle(44, 72, 30), Circle(84, 72, 30), 14), Circle(64, 80, 32), 10);
        k.push_back(
            {"pepper",
             "red",
             Rgb(0xE3221C),
             body,
             [body](const Pen& p) {
                 Skin(p, body, Rgb(0xE3221C), {64, 72}, 50, 0.7f);
                 for (float x : {52.f, 76.f})
                     p.Fill(Intersect(Bezier({x, 46}, {x + (x < 64 ? 3 : -3), 80}, {x, 106}, 1.4f), body),
                            Color{0.4f, 0, 0, 0.35f}, 3);
                 p.Fill(Ellipse(64, 44, 14, 6), Rgb(0x3F8A2F));
                 DrawStem(p, {64, 42}, {70, 20}, 4, Rgb(0x4E8F2F));
             },
             {Rgb(0xE3221C),
              0.15f,
              {},
              0,
              Rgb(0xFCE5DA),
              Rgb(0xF7D6C6),
              Pattern::CentreSeeds,
              Rgb(0xF6E7A6)}});
    }
    {  // cucumber
        Shape body = Segment({28, 38}, {100, 94}, 21);
        k.push_back(
            {"cucumber",
             "green",
             Rgb(0x9CCC65),
             body,
             [body](const Pen& p) {
                 Skin(p, body, Rgb(0x2F7D32), {64, 62}, 46, 0.4f);
                 p.Fill(Intersect(Segment({32, 36}, {100, 88}, 4), body), Color{0.7f, 0.9f, 0.5f, 0.25f}, 6);
                 // Created inside the closure, so each run starts the sequence again and the spots
                 // on both halves match the whole fruit.
                 Rng rng(41);
                 for (int i = 0; i < 26; ++i) {
                     float t = rng.Uniform(0.05f, 0.95f), s = rng.Uniform(-16, 16);
                     // t runs along the axis from (28, 38) to (100, 94), and s steps at nearly
                     // right angles to it. With s at most 16 and a spot radius of 1.5, spots stay
                     // inside the half width of 21.
                     float x = 28 + 72 * t + s * 0.6f, y = 38 + 56 * t - s * 0.78f;
                     p.Fill(Circle(x, y, 1.5f), Rgb(0xC5E1A5));
                 }
             },
             {Rgb(0x1F5E23), 0.07f, {}, 0, Rgb(0xD4EEAE), Rgb(0xB9E08A), Pattern::RingSeeds, Rgb(0xF1F8DC)}});
    }
    {  // pineapple
        Shape body = Ellipse(64, 78, 38, 44);
        k.push_back({"pineapple",
                     "yellow",
                     Rgb(0xFFE04A),
                     body,
                     [body](const Pen& p) {
                         for (int i = 0; i < 7; ++i) {
                             // Seven leaves fan out around straight up, 0.32 radians apart. The
                             // middle one is 30 long and the outer ones 21; the body is painted
                             // over their bases.
                             float a = -kPi / 2 + (i - 3) * 0.32f;
                             DrawLeaf(p, {64, 38}, a, 30 - std::abs(i - 3) * 3.f, 9,
                                      i % 2 ? Rgb(0x2E8B30) : Rgb(0x4CAF50));
                         }
                         Skin(p, body, Rgb(0xF2B52E), {64, 78}, 46, 0.35f);
                         p.Modulate(body, [](float x, float y) {
                             // x + y and x - y are constant along the two diagonals, so whole
                             // values of u and v form a diamond lattice with lines about 7.8
                             // pixels apart. du and dv are the distances to the nearest line of
                             // each family, and the smaller one decides the shade.
                             float u = (x + y) / 11.f, v = (x - y) / 11.f;
                             float du = std::abs(u - std::round(u)), dv = std::abs(v - std::round(v));
                             return 1 - 0.35f * SmoothStep(0.12f, 0.02f, std::min(du, dv));
                         });
                     },
                     {Rgb(0xC98A1A), 0.07f, {}, 0, Rgb(0xFFE46B), Rgb(0xFFF3B0), Pattern::CoreRing, {}}});
    }
    {  // mango
        Shape body = Rotated(SmoothUnion(Ellipse(62, 68, 48, 38), Circle(84, 58, 26), 10), 64, 66, -0.5f);
        Paint tone = [](float x, float y) {
            // Rises towards the upper right: 0 at (20, 100), where the skin is green. The clamp
            // holds the end colours beyond the ramp.
            float t = std::clamp(((x - 20) * 0.6f + (100 - y) * 0.8f) / 110.f, 0.f, 1.f);
            // Two ramps joined at t = 0.5, each stretched to its own 0 to 1, so both meet at the
            // same yellow: t = 0.25 is halfway from green to yellow, and 0.75 halfway from yellow
            // to red.
            return t < 0.5f ? Mix(Rgb(0x7CC142), Rgb(0xFFB11F), t * 2)
                            : Mix(Rgb(0xFFB11F), Rgb(0xFF5A3C), t * 2 - 1);
        };
        k.push_back(
            {"mango",
             "orange",
             Rgb(0xFFB52E),
             body,
             [=](const Pen& p) {
                 Skin(p, body, tone, {64, 66}, 52, Rgb(0x7A3A10), 0.5f);
                 DrawStem(p, {88, 30}, {94, 18}, 2.5f);
             },
             {Rgb(0xE59A16), 0.04f, {}, 0, Rgb(0xFFB52E), Rgb(0xFFCB5C), Pattern::Pit, Rgb(0xF3E2B3)}});
    }
    {  // dragon fruit
        Shape body = Ellipse(64, 70, 42, 46);
        k.push_back(
            {"dragonfruit",
             "white",
             Rgb(0xFFFFFF),
             body,
             [body](const Pen& p) {
                 Skin(p, body, Rgb(0xE5327C), {64, 70}, 46, 0.45f);
                 Rng rng(51);
                 for (int i = 0; i < 11; ++i) {
                     float a = rng.Uniform(-kPi, kPi), d = rng.Uniform(10, 40);
                     Vec2 base{64 + std::cos(a) * d * 0.9f, 70 + std::sin(a) * d};
                     // Points away from the fruit's centre with a little scatter. The gradient
                     // below repeats this direction and the length of 20, so its green end falls
                     // on the scale's tip.
                     float dir = std::atan2(base.y - 70, base.x - 64) + rng.Uniform(-0.5f, 0.5f);
                     Shape scale = Leaf(base, dir, 20, 9);
                     p.Fill(Offset(scale, 1), Rgb(0x9C1550));
                     p.Fill(scale,
                            paint::Linear(base, {base.x + std::cos(dir) * 20, base.y + std::sin(dir) * 20},
                                          Rgb(0xF45C9C), Rgb(0x8BC34A)));
                 }
                 for (int i = 0; i < 5; ++i)
                     DrawLeaf(p, {64, 28}, -kPi / 2 + (i - 2) * 0.45f, 18, 7, Rgb(0x8BC34A));
             },
             {Rgb(0xD02468), 0.05f, {}, 0, Rgb(0xFAFAFA), Rgb(0xFFFFFF), Pattern::Seeds, Rgb(0x151515)}});
        k.back().face.pattern = Pattern::Seeds;
    }
    return k;
}

// Juice: a merged blob with drops and streaks flying out.
Canvas Splash(Color juice, uint32_t seed, int size = kSize) {
    Canvas c(size, size);
    // Scales the lengths written for a 128-pixel picture, so another size gives the same splash
    // larger or smaller.
    float s = size / 128.f;
    Vec2 m{size / 2.f, size / 2.f};
    // One stream feeds the lumps, streaks and drops in turn, so adding or moving a draw changes
    // everything after it.
    Rng rng(seed);
    Shape blob = shape::Circle(m.x, m.y, 24 * s);
    for (int i = 0; i < 7; ++i) {
        float a = rng.Uniform(0, 2 * kPi), d = rng.Uniform(6, 20) * s;
        blob = shape::SmoothUnion(
            blob, shape::Circle(m.x + std::cos(a) * d, m.y + std::sin(a) * d, rng.Uniform(12, 20) * s),
            6 * s);
    }
    for (int i = 0; i < 9; ++i) {
        // A streak ends at most 52 from the middle and its bead adds up to 7, which makes 59
        // against the 64 available. The drops below reach 62.5, so they fit as well.
        float a = rng.Uniform(0, 2 * kPi), d = rng.Uniform(34, 52) * s;
        Vec2 tip{m.x + std::cos(a) * d, m.y + std::sin(a) * d};
        blob = shape::SmoothUnion(blob, shape::Segment(m, tip, rng.Uniform(2.5f, 5) * s), 5 * s);
        blob = shape::SmoothUnion(blob, shape::Circle(tip.x, tip.y, rng.Uniform(4, 7) * s), 3 * s);
    }
    // A starting value for the union, placed off the canvas so it leaves no mark.
    Shape drops = shape::Circle(-100, -100, 1);
    for (int i = 0; i < 14; ++i) {
        float a = rng.Uniform(0, 2 * kPi), d = rng.Uniform(40, 58) * s;
        // A plain union keeps the drops separate; a smooth one would pull those near the blob into
        // it.
        drops = shape::Union(
            drops, shape::Circle(m.x + std::cos(a) * d, m.y + std::sin(a) * d, rng.Uniform(1.8f, 4.5f) * s));
    }
    Shape all = shape::Union(blob, drops);
    // Blob and drops are filled in one go, so overlaps are not painted twice and one gradient runs
    // across them all.
    c.Fill(all, paint::Radial(m, 60 * s, Lighten(juice, 0.25f), Darken(juice, 0.12f)));
    c.Fill(shape::Intersect(shape::Circle(m.x - 8 * s, m.y - 10 * s, 9 * s), blob), Color{1, 1, 1, 0.35f},
           6 * s);
    return c;
}

// Folds in each byte with an exclusive or and a multiplication that wraps at 32 bits. The cast
// keeps bytes above 127 from turning negative where char is signed, so a name gives the same seed
// on every platform.
uint32_t Seed(const std::string& s) {
    uint32_t h = 2166136261u;
    for (char ch : s) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
    return h;
}

// Parts are 0 for the whole, 1 for the left half, 2 for the right half and 3 for the splash. The
// suffix list in AddFruitTasks() is indexed by the same numbers, so both must change together.
Canvas Draw(const Kind& kind, int part) {
    uint32_t seed = Seed(kind.name);
    if (part == 3) return Splash(kind.juiceColor, seed);
    Canvas c(kSize, kSize);
    if (part == 0) {
        kind.draw(Pen{c, shape::Everything()});
        return c;
    }
    // A keeps the left part, B the right; both show the cut face on the line.
    Shape keep = shape::HalfPlane({64, 0}, {part == 1 ? 1.f : -1.f, 0});
    kind.draw(Pen{c, keep});
    // Drawn last and without the clip, because the face is centred on the cut and half of it lies
    // over the empty side. The cut position must equal the x of the half plane above.
    DrawFace(Pen{c, shape::Everything()}, kind, 64, seed);
    return c;
}

}  // namespace

// Rebuilds the table for each lookup, so it suits single pictures better than loops. An unknown
// name is not reported: the caller gets a canvas of the usual size with nothing drawn on it.
Canvas FruitPicture(const std::string& name, int part) {
    for (const Kind& kind : Kinds())
        if (kind.name == name) return Draw(kind, part);
    return Canvas(kSize, kSize);
}

void AddFruitTasks(std::vector<Task>& tasks) {
    for (const Kind& kind : Kinds()) {
        // Copies the record, since the vector returned by Kinds() is gone once this loop ends and
        // the task runs later.
        tasks.push_back([kind](Output& out) {
            const char* suffix[] = {".png", "_half_a.png", "_half_b.png", "_splash.png"};
            for (int part = 0; part < 4; ++part)
                out.Picture("art/fruit/" + kind.name + suffix[part], Draw(kind, part));
        });
    }
    // One splash per juice colour as well, for templates shared by several kinds.
    const std::pair<const char*, uint32_t> juices[] = {{"red", 0xE8283A},    {"orange", 0xFF9A1F},
                                                       {"yellow", 0xFFE04A}, {"green", 0x8BC34A},
                                                       {"purple", 0x8E3BA8}, {"white", 0xF5F5F0}};
    for (auto [name, hex] : juices) {
        std::string n = name;
        // The seed is the colour name, so the shape differs from the splashes of most kinds that
        // share the colour. The orange is the exception: its name is also a colour name, so both
        // splashes have the same outline in slightly different tints.
        tasks.push_back(
            [n, hex](Output& out) { out.Picture("art/fx/splash_" + n + ".png", Splash(Rgb(hex), Seed(n))); });
    }
}

}  // namespace assetgen
