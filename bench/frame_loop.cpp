// Frame cost of a headless World with 10 000 updating entities, alone and with 1 000 routines
// waiting on scaled time and/or 1 000 running tweens. BM_FrameOverhead runs the loads one after
// another and reports each as a ratio to the bare frame (counters "routines_x", "tweens_x", "both_x"),
// and the bare frame as a ratio to a plain loop calling Update and LateUpdate on the same
// components ("bare_vs_plain_x"; the engine aims at 2 or less).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Options.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr int kEntities = 10000;
constexpr int kRoutines = 1000;
constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

struct Spinner : Component {
    float angle = 0;
    float value = 0;
    void Update() override { angle += 90.0f * Time::DeltaTime(); }
};

Routine Waiter(float period) {
    for (;;) co_await WaitSeconds{period};
}

enum Load { kLoadBare = 0, kLoadRoutines = 1, kLoadTweens = 2, kLoadBoth = 3 };

std::unique_ptr<World> MakeWorld(int load) {
    Options options;
    options.headless = true;
    auto world = std::make_unique<World>(options);
    std::vector<Spinner*> spinners;
    spinners.reserve(kEntities);
    for (int i = 0; i < kEntities; ++i)
        spinners.push_back(&world->CreateEntity("E" + std::to_string(i)).AddComponent<Spinner>());
    if (load & kLoadRoutines)
        for (int i = 0; i < kRoutines; ++i)
            spinners[i]->StartRoutine(Waiter(0.1f + 0.01f * static_cast<float>(i % 50)));
    if (load & kLoadTweens)
        for (int i = 0; i < kTweens; ++i) {
            Ref<Spinner> s(spinners[i]);
            // Long enough never to end during a run.
            Tweens::To<float>([s] { return s ? s->value : 0.0f; },
                              [s](float v) {
                                  if (s) s->value = v;
                              },
                              1.0f, 1e6f)
                ->SetTarget(spinners[i]);
        }
    world->Frame(kFrame);  // first frame runs the Starts
    return world;
}

const char* LoadName(int load) {
    switch (load) {
        case kLoadBare:
            return "entities only";
        case kLoadRoutines:
            return "+1000 routines";
        case kLoadTweens:
            return "+1000 tweens";
        default:
            return "+routines +tweens";
    }
}

void BM_Frame(benchmark::State& state) {
    int load = static_cast<int>(state.range(0));
    auto world = MakeWorld(load);
    for (auto _ : state) world->Frame(kFrame);
    state.SetLabel(LoadName(load));
}
BENCHMARK(BM_Frame)
    ->Arg(kLoadBare)
    ->Arg(kLoadRoutines)
    ->Arg(kLoadTweens)
    ->Arg(kLoadBoth)
    ->Unit(benchmark::kMicrosecond);

// Seconds for `frames` frames of a fresh world with `load`.
double TimeFrames(int load, int frames) {
    auto world = MakeWorld(load);
    for (int i = 0; i < 30; ++i) world->Frame(kFrame);  // warm up
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) world->Frame(kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// The bare world's components, and one pass of a plain loop over them calling Update and
// LateUpdate as the frame does.
std::vector<Component*> ComponentsOf(const World& world) {
    std::vector<Component*> components;
    for (auto& e : world.Entities())
        for (auto& c : e->Components()) components.push_back(c.get());
    return components;
}

void PlainFrame(const std::vector<Component*>& components) {
    for (Component* c : components) c->Update();
    for (Component* c : components) c->LateUpdate();
}

double TimePlainLoop(int frames) {
    auto world = MakeWorld(kLoadBare);
    auto components = ComponentsOf(*world);
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) PlainFrame(components);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void BM_PlainLoop(benchmark::State& state) {
    auto world = MakeWorld(kLoadBare);
    auto components = ComponentsOf(*world);
    for (auto _ : state) PlainFrame(components);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

void BM_FrameOverhead(benchmark::State& state) {
    constexpr int kFrames = 300;
    double seconds[4] = {0, 0, 0, 0};
    double plain = 0;
    for (auto _ : state) {
        for (int load = kLoadBare; load <= kLoadBoth; ++load) seconds[load] += TimeFrames(load, kFrames);
        plain += TimePlainLoop(kFrames);
    }
    double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["bare_us"] = 1e6 * seconds[kLoadBare] / frames;
    state.counters["plain_us"] = 1e6 * plain / frames;
    state.counters["bare_vs_plain_x"] = seconds[kLoadBare] / plain;
    state.counters["routines_x"] = seconds[kLoadRoutines] / seconds[kLoadBare];
    state.counters["tweens_x"] = seconds[kLoadTweens] / seconds[kLoadBare];
    state.counters["both_x"] = seconds[kLoadBoth] / seconds[kLoadBare];
}
BENCHMARK(BM_FrameOverhead)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
