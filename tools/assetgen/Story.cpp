// The two speakers of the story dialogue, standing figures that look to the right (the dialogue
// mirrors the one who stands on the right): Maître Kaki, an old persimmon with a white beard, and
// his pupil Pépin, a young seed with a sprout. Both share one size, so a portrait box fitted to
// one fits the other. And the short chime of the story's intro card.

#include <cmath>
#include <vector>

#include "Canvas.h"
#include "Output.h"

namespace assetgen {

namespace {

using namespace shape;

constexpr int kW = 256, kH = 320;

// Eyes looking to the right: white, then the pupil pushed towards +x, then a glint.
void Eye(Canvas& c, float x, float y, float r) {
    c.Fill(Circle(x, y, r), Rgb(0xFFFFFF));
    c.Fill(Outline(Circle(x, y, r), 1.5f), Rgb(0x3E2723));
    c.Fill(Circle(x + r * 0.35f, y + r * 0.1f, r * 0.55f), Rgb(0x212121));
    c.Fill(Circle(x + r * 0.5f, y - r * 0.15f, r * 0.18f), Rgb(0xFFFFFF));
}

Canvas Kaki() {
    Canvas c(kW, kH);
    // Shadow on the ground, then the round orange body.
    c.Fill(Ellipse(128, 306, 92, 12), Color{0, 0, 0, 0.25f}, 4);
    const Vec2 centre{128, 190};
    c.Fill(Ellipse(centre.x, centre.y, 106, 112), paint::Ball(centre, 112, Rgb(0xF57C00)));
    c.Fill(Outline(Ellipse(centre.x, centre.y, 106, 112), 2.5f), Rgb(0x8D3A00));
    // The four-leaf calyx and its stalk.
    for (int i = 0; i < 4; ++i) {
        const float a = -1.2f + i * 0.8f;
        c.Fill(Rotated(Ellipse(128, 62, 44, 14), 128, 80, a), Rgb(0x558B2F));
    }
    c.Fill(Circle(128, 80, 16), Rgb(0x33691E));
    c.Fill(Segment({128, 72}, {136, 44}, 4), Rgb(0x4E342E));
    // Bushy white eyebrows, wise eyes, a round nose and the long beard.
    c.Fill(Bezier({76, 150}, {96, 134}, {118, 146}, 7), Rgb(0xF5F5F5));
    c.Fill(Bezier({140, 146}, {162, 134}, {184, 150}, 7), Rgb(0xF5F5F5));
    Eye(c, 100, 168, 15);
    Eye(c, 160, 168, 15);
    c.Fill(Ellipse(140, 198, 12, 10), Rgb(0xE65100));
    c.Fill(Polygon({{84, 214}, {178, 214}, {158, 262}, {136, 300}, {124, 276}, {100, 258}}), Rgb(0xF5F5F5),
           1.5f);
    c.Fill(Bezier({108, 218}, {130, 232}, {152, 218}, 4), Rgb(0xBDBDBD));
    return c;
}

Canvas Pepin() {
    Canvas c(kW, kH);
    c.Fill(Ellipse(128, 306, 70, 10), Color{0, 0, 0, 0.25f}, 4);
    // A seed: round at the bottom, pointed at the top.
    const Shape seed =
        SmoothUnion(Ellipse(128, 214, 86, 90), Polygon({{92, 150}, {164, 150}, {134, 70}, {122, 70}}), 30);
    c.Fill(seed, paint::Ball({116, 200}, 120, Rgb(0x8D5524)));
    c.Fill(Outline(seed, 2.5f), Rgb(0x3E2216));
    // The sprout on top.
    c.Fill(Bezier({128, 74}, {124, 50}, {136, 34}, 4), Rgb(0x43A047));
    c.Fill(Rotated(Ellipse(156, 34, 26, 11), 136, 34, -0.5f), Rgb(0x66BB6A));
    c.Fill(Rotated(Ellipse(112, 42, 20, 9), 132, 42, 0.45f), Rgb(0x81C784));
    // Big young eyes, rosy cheeks and a wide smile.
    Eye(c, 104, 190, 20);
    Eye(c, 162, 190, 20);
    c.Fill(Ellipse(86, 226, 13, 8), Rgb(0xFF8A80, 0.7f), 2);
    c.Fill(Ellipse(184, 226, 13, 8), Rgb(0xFF8A80, 0.7f), 2);
    c.Fill(Intersect(Circle(138, 224, 26), HalfPlane({0, 228}, {0, -1})), Rgb(0x3E2216));
    c.Fill(Intersect(Circle(138, 240, 12), Circle(138, 224, 26)), Rgb(0xE57373));
    return c;
}

// Three rising bell notes (sine partials with an exponential decay), 22050 Hz mono.
std::vector<float> Chime() {
    constexpr int kRate = 22050;
    constexpr float kTau = 6.2831853f;
    const float notes[] = {659.25f, 783.99f, 1046.5f};  // E5, G5, C6
    std::vector<float> out(static_cast<size_t>(kRate * 1.8f), 0.f);
    for (int n = 0; n < 3; ++n) {
        const size_t start = static_cast<size_t>(n * 0.22f * kRate);
        for (size_t i = start; i < out.size(); ++i) {
            const float t = static_cast<float>(i - start) / kRate;
            const float env = std::exp(-3.2f * t) * std::fmin(1.f, t * 200.f);
            const float f = notes[n];
            out[i] += 0.28f * env *
                      (std::sin(kTau * f * t) + 0.35f * std::sin(kTau * 2.76f * f * t) * std::exp(-6 * t));
        }
    }
    return out;
}

}  // namespace

void AddStoryTasks(std::vector<Task>& tasks) {
    tasks.push_back([](Output& out) {
        out.Picture("art/story/portrait_kaki.png", Kaki());
        out.Picture("art/story/portrait_pepin.png", Pepin());
        out.Sound("audio/story_chime.wav", Chime(), 22050);
    });
}

}  // namespace assetgen
