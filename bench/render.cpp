// One offscreen frame at 1920x1080 (SDL's software renderer, as screenshots draw): 500 world
// pictures, 50 world and interface texts and 200 interface elements. Textures and text lines
// are made in the first frame and reused afterwards, as in a running game.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Options.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

using namespace engine;

namespace {

std::shared_ptr<Sprite> Disc(uint32_t rgb) {
    const int n = 64;
    std::vector<uint32_t> px(n * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int dx = x - n / 2, dy = y - n / 2;
            px[y * n + x] = dx * dx + dy * dy < (n / 2) * (n / 2) ? (rgb << 8) | 0xFF : 0;
        }
    return Sprite::FromPixels(n, n, px, 64);
}

std::unique_ptr<World> MakeScene() {
    Input::SetScreenSize(1920, 1080);
    Options options;
    options.headless = true;
    auto world = std::make_unique<World>(options);
    Entity& cam = world->CreateEntity("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().orthographicSize = 5;

    const std::shared_ptr<Sprite> fruit[] = {Disc(0xE53935), Disc(0xFDD835), Disc(0x43A047), Disc(0xFB8C00)};
    for (int i = 0; i < 500; ++i) {
        Entity& e = world->CreateEntity("Fruit");
        e.GetTransform().SetPosition({-8.5f + 0.7f * (i % 25), -4.5f + 0.45f * (i / 25), 0});
        e.GetTransform().SetRotation(RotationZ(static_cast<float>(i * 17 % 360)));
        auto& s = e.AddComponent<SpriteRenderer>();
        s.sprite = fruit[i % 4];
        s.orderInLayer = i % 7;
    }
    for (int i = 0; i < 25; ++i) {
        Entity& e = world->CreateEntity("Floating");
        e.GetTransform().SetPosition({-8 + 0.65f * i, 3, 0});
        auto& t = e.AddComponent<TextMesh>();
        t.text = "+" + std::to_string(i + 1);
        t.characterSize = 0.01f;
    }

    Entity& canvas = world->CreateEntity("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 200; ++i) {
        Entity& e = world->CreateEntity("Cell", &canvas);
        auto& r = e.AddComponent<UiRect>();
        r.sizeDelta = {80, 80};
        r.SetAnchoredPosition({-900.0f + 90 * (i % 20), -450.0f + 90 * (i / 20)});
        auto& img = e.AddComponent<Image>();
        img.color = Color(1, 1, 1, 0.6f);
        if (i % 2) img.sprite = fruit[i % 4];
        if (i % 10 == 0) img.fillMethod = FillMethod::Radial360, img.SetFillAmount(0.7f);
    }
    for (int i = 0; i < 25; ++i) {
        Entity& e = world->CreateEntity("Label", &canvas);
        auto& r = e.AddComponent<UiRect>();
        r.sizeDelta = {300, 60};
        r.SetAnchoredPosition({-800.0f + 400 * (i % 5), 200.0f + 60 * (i / 5)});
        auto& t = e.AddComponent<Text>();
        t.text = "Score <color=#FFD700>" + std::to_string(i * 100) + "</color> pts";
        t.fontSize = 32;
    }
    world->Frame(1.0f / 60.0f);
    return world;
}

void BM_OffscreenFrame(benchmark::State& state) {
    auto world = MakeScene();
    auto* module = world->GetModule<RenderModule>();
    module->DrawOffscreen();  // textures and text lines are made once
    for (auto _ : state) benchmark::DoNotOptimize(module->DrawOffscreen());
    state.counters["world_items"] = static_cast<double>(module->WorldItems().Items().size());
    state.counters["interface_items"] = module->InterfaceItems().DrawnElements();
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
