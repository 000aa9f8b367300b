// One offscreen frame at 1920x1080 (SDL's software renderer, as screenshots draw): 500 world
// pictures, 50 world and interface texts and 200 interface elements. Textures and text lines
// are made in the first frame and reused afterwards, as in a running game.
// BM_RotatedSprites: a frame of 500 turned pictures, beside a plain SDL loop drawing the same
// pictures as rotated copies on the same kind of renderer ("vs_plain"; the engine aims at 1.2).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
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

// Builds worlds full of pictures and texts, steps each one frame, and then times DrawOffscreen
// alone, so the scene stands still while it is measured. Both benchmarks draw once before timing
// to keep first-use work out of the figures. The rotated case draws the engine's picture and the
// plain SDL one in turn within each iteration; TurnedAt, TurnedBy and DiscPixels feed both sides
// and keep the two pictures alike.
constexpr int kDisc = 64;

// A disc of one colour on a clear 64x64 picture (RGBA, one uint32 a pixel).
std::vector<uint32_t> DiscPixels(uint32_t rgb) {
    std::vector<uint32_t> px(kDisc * kDisc);
    for (int y = 0; y < kDisc; ++y)
        for (int x = 0; x < kDisc; ++x) {
            int dx = x - kDisc / 2, dy = y - kDisc / 2;
            // Red ends up in the top byte and alpha in the lowest: 0xE53935 becomes 0xE53935FF.
            // The centre is pixel (32, 32) and the test is strict, so row 0 and column 0 stay
            // clear: at x = 0, y = 32 the distance squared is 1024, not below it.
            px[y * kDisc + x] = dx * dx + dy * dy < (kDisc / 2) * (kDisc / 2) ? (rgb << 8) | 0xFF : 0;
        }
    return px;
}

std::shared_ptr<Sprite> Disc(uint32_t rgb) {
    // The last argument equals the picture's width, making a disc one world unit across; drawPlain
    // relies on this when it sizes its rectangles.
    return Sprite::FromPixels(kDisc, kDisc, DiscPixels(rgb), kDisc);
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
        // Cycles of 4 pictures and 7 orders share no factor, so every order holds all four discs
        // and sorting by order does not group them by picture.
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
        // Odd cells use fruit[1] or fruit[3]; even cells have no sprite and draw as plain colour.
        if (i % 2) img.sprite = fruit[i % 4];
        // The comma keeps both assignments under the if. Multiples of 10 are even, so these 20
        // cells are among those without a sprite.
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
    // Read after the loop, so the counts describe the last frame drawn.
    state.counters["world_items"] = static_cast<double>(module->WorldItems().Items().size());
    state.counters["interface_items"] = module->InterfaceItems().DrawnElements();
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond);

// Where the i-th turned picture is (world units) and how far it is turned (degrees).
Vec2 TurnedAt(int i) {
    return {-8.5f + 0.7f * static_cast<float>(i % 25), -4.5f + 0.45f * static_cast<float>(i / 25)};
}
// The result runs from 5 to 364 and is not wrapped again: i = 30 gives 510 % 360 + 5 = 155.
float TurnedBy(int i) {
    return static_cast<float>(i * 17 % 360) + 5;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_RotatedSprites(benchmark::State& state) {
    constexpr int kSprites = 500;
    Input::SetScreenSize(1920, 1080);
    Options options;
    options.headless = true;
    World world(options);
    Entity& cam = world.CreateEntity("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().orthographicSize = 5;
    const std::shared_ptr<Sprite> fruit[] = {Disc(0xE53935), Disc(0xFDD835), Disc(0x43A047), Disc(0xFB8C00)};
    for (int i = 0; i < kSprites; ++i) {
        Entity& e = world.CreateEntity("Fruit");
        e.GetTransform().SetPosition({TurnedAt(i).x, TurnedAt(i).y, 0});
        e.GetTransform().SetRotation(RotationZ(TurnedBy(i)));
        e.AddComponent<SpriteRenderer>().sprite = fruit[i % 4];
    }
    world.Frame(1.0f / 60.0f);
    auto* module = world.GetModule<RenderModule>();
    module->DrawOffscreen();

    // The plain loop: the same pictures on a software renderer of its own.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* plain = SDL_CreateSoftwareRenderer(surface);
    std::vector<SDL_Texture*> textures;
    for (uint32_t rgb : {0xE53935u, 0xFDD835u, 0x43A047u, 0xFB8C00u}) {
        // RGBA8888 names the order within a uint32, red highest, which is how DiscPixels packs its
        // pixels. A byte-order format such as RGBA32 would swap the channels on a little-endian
        // machine.
        SDL_Texture* t = SDL_CreateTexture(plain, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, kDisc, kDisc);
        SDL_UpdateTexture(t, nullptr, DiscPixels(rgb).data(), kDisc * 4);
        // Without blending, the clear corners of each disc would overwrite its neighbours.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures.push_back(t);
    }
    // orthographicSize 5 is half the view's height, so 10 units fill 1080 pixels and one unit is
    // 108. Change the camera above and this has to follow.
    const float pixelsPerUnit = 1080.0f / 10.0f;
    auto drawPlain = [&] {
        SDL_SetRenderDrawColor(plain, 0, 0, 0, 255);
        SDL_RenderClear(plain);
        for (int i = 0; i < kSprites; ++i) {
            const Vec2 at = TurnedAt(i);
            // World y points up and screen y down, hence 540 minus y. Picture 0 at (-8.5, -4.5)
            // has its centre at pixel (42, 1026) and its corner at (-12, 972).
            SDL_FRect dst{960 + at.x * pixelsPerUnit - pixelsPerUnit / 2, 540 - at.y * pixelsPerUnit - pixelsPerUnit / 2,
                          pixelsPerUnit, pixelsPerUnit};
            SDL_SetTextureColorMod(textures[i % 4], 255, 255, 255);
            SDL_SetTextureAlphaMod(textures[i % 4], 255);
            // SDL turns clockwise for positive angles and the world counterclockwise, hence the
            // minus. A null centre turns the picture about the middle of dst.
            SDL_RenderCopyExF(plain, textures[i % 4], nullptr, &dst, -TurnedBy(i), nullptr, SDL_FLIP_NONE);
        }
        // SDL may queue draw calls until here, so Present belongs inside the timed span.
        SDL_RenderPresent(plain);
    };
    drawPlain();

    double engineSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(module->DrawOffscreen());
        engineSeconds += Seconds(start);
        start = std::chrono::steady_clock::now();
        drawPlain();
        plainSeconds += Seconds(start);
    }
    state.counters["engine_ms"] = 1e3 * engineSeconds / static_cast<double>(state.iterations());
    state.counters["plain_ms"] = 1e3 * plainSeconds / static_cast<double>(state.iterations());
    // Total over total: 6 s against 5 s gives 1.2. The time the library reports covers both draws
    // together, so only these counters tell them apart.
    state.counters["vs_plain"] = engineSeconds / plainSeconds;
    // Textures go first because destroying the renderer frees those it still has, and the surface
    // goes last because the renderer draws into it.
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(plain);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_RotatedSprites)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
