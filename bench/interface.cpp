// Frames of a headless world whose canvas holds N pictures under one panel, with the pointer
// moving over them (hover and hit tests) and still; "per_picture" should stay flat as N grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Options.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {

// Each run builds its own World through MakeInterface, which also steps the first frame, and then
// times Frame in a loop. Moving runs hand Input a new pointer position before each frame; still
// runs send none. The screen size is set on Input itself, not on the world, and comes before the
// world is made.
constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<World> MakeInterface(int pictures) {
    Input::SetScreenSize(1920, 1080);
    Options options;
    options.headless = true;
    auto world = std::make_unique<World>(options);
    Entity& canvas = world->CreateEntity("Canvas");
    canvas.AddComponent<Canvas>();
    Entity& panel = world->CreateEntity("Panel", &canvas);
    auto& pr = panel.AddComponent<UiRect>();
    pr.anchorMin = {0, 0};
    pr.anchorMax = {1, 1};
    for (int i = 0; i < pictures; ++i) {
        Entity& e = world->CreateEntity("Picture", &panel);
        auto& r = e.AddComponent<UiRect>();
        r.sizeDelta = {20, 20};
        // Cells are 24 apart for pictures of 20, so picture 76 sits at (-876, -476). The grid is
        // full after 75 * 42 = 3150 pictures; % 42 then starts again at the first cell, and in the
        // run of 4000 the last 850 lie on top of earlier ones.
        r.SetAnchoredPosition({-900.0f + 24 * static_cast<float>(i % 75), -500.0f + 24 * static_cast<float>(i / 75 % 42)});
        e.AddComponent<Image>();
        if (i % 10 == 0) e.AddComponent<Button>();
    }
    world->Frame(kFrame);
    return world;
}

void BM_InterfacePictures(benchmark::State& state) {
    const int pictures = static_cast<int>(state.range(0));
    const bool moving = state.range(1) != 0;
    auto world = MakeInterface(pictures);
    int frame = 0;
    for (auto _ : state) {
        // x goes from 100 to 1799, one pixel a frame, then jumps back to 100.
        if (moving) Input::PointerMove({static_cast<float>(100 + frame % 1700), 540.0f});
        world->Frame(kFrame);
        ++frame;
    }
    state.SetLabel(moving ? "pointer moving" : "pointer still");
    // Rate and invert together give time / (iterations * pictures): a 2 ms frame with 1000
    // pictures reads as 2 us.
    state.counters["per_picture"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * pictures, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InterfacePictures)
    ->ArgsProduct({{1000, 2000, 4000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
