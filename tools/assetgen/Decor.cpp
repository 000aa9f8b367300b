// Menu decorations: a ray burst that turns slowly behind the menu, and a tileable pattern of
// small fruit dots that scrolls across it.
#include <cmath>

#include "Canvas.h"
#include "Output.h"

namespace assetgen {

namespace {

using namespace shape;

constexpr float kTau = 6.2831853f;

Canvas RayBurst() {
    Canvas c(512, 512);
    constexpr int kRays = 16;
    for (int i = 0; i < kRays; ++i) {
        const float a0 = kTau * i / kRays, a1 = a0 + kTau / (2 * kRays);
        const Vec2 centre{256, 256};
        Shape ray = Polygon({centre, {256 + std::cos(a0) * 360, 256 + std::sin(a0) * 360},
                             {256 + std::cos(a1) * 360, 256 + std::sin(a1) * 360}});
        c.Fill(Intersect(ray, Circle(256, 256, 250)), paint::Radial(centre, 250, Color{1, 1, 1, 0.9f}, Color{1, 1, 1, 0}),
               2.f);
    }
    return c;
}

// Tiles seamlessly: every dot near an edge is drawn again on the other side.
Canvas DotPattern() {
    Canvas c(256, 256);
    struct Dot {
        float x, y, r;
    };
    const Dot dots[] = {{32, 40, 14}, {150, 24, 9}, {220, 110, 16}, {90, 130, 11}, {180, 200, 13}, {40, 220, 8}};
    for (const Dot& d : dots)
        for (float dx : {-256.f, 0.f, 256.f})
            for (float dy : {-256.f, 0.f, 256.f}) {
                c.Fill(Circle(d.x + dx, d.y + dy, d.r), Color{1, 1, 1, 0.8f}, 1.f);
                c.Fill(Circle(d.x + dx - d.r * 0.3f, d.y + dy - d.r * 0.3f, d.r * 0.3f), Color{1, 1, 1, 1}, 1.f);
            }
    return c;
}

}  // namespace

void AddDecorTasks(std::vector<Task>& tasks) {
    tasks.push_back([](Output& out) {
        out.Picture("art/decor/rays.png", RayBurst());
        out.Picture("art/decor/dots.png", DotPattern());
    });
}

}  // namespace assetgen
