// Frame cost of a headless World with 10 000 entities.
//   BM_Frame: a frame with one component an entity that has only an Update, alone and with
//     1 000 routines waiting on scaled time and/or 1 000 running tweens.
//   BM_FrameOverhead: those loads one after another, each as a ratio to the bare frame
//     (counters "routines_x", "tweens_x", "both_x").
//   BM_FrameVsPlainObjects: a frame of 10 000 entities whose one component overrides both Update
//     and LateUpdate, against a plain loop over 10 000 heap objects of this file's own class
//     that does the same work in the same two virtual hooks. The two sides share no engine type,
//     allocator or layout; they are timed in alternating rounds, and "plain_objects_x" is the
//     median round's ratio (the engine aims at 1.4 or less).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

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

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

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
    return Seconds(begin);
}

void BM_FrameOverhead(benchmark::State& state) {
    constexpr int kFrames = 300;
    double seconds[4] = {0, 0, 0, 0};
    for (auto _ : state)
        for (int load = kLoadBare; load <= kLoadBoth; ++load) seconds[load] += TimeFrames(load, kFrames);
    double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["bare_us"] = 1e6 * seconds[kLoadBare] / frames;
    state.counters["routines_x"] = seconds[kLoadRoutines] / seconds[kLoadBare];
    state.counters["tweens_x"] = seconds[kLoadTweens] / seconds[kLoadBare];
    state.counters["both_x"] = seconds[kLoadBoth] / seconds[kLoadBare];
}
BENCHMARK(BM_FrameOverhead)->Iterations(3)->Unit(benchmark::kMillisecond);

// --- The frame against plain objects

// The engine's side: a component with both hooks.
struct Swinger : Component {
    float angle = 0;
    float shown = 0;
    void Update() override { angle += 90.0f * Time::DeltaTime(); }
    void LateUpdate() override { shown = angle * 0.5f; }
};

// The plain side: this file's own class, doing the same work in the same two virtual hooks.
class PlainSwinger {
  public:
    virtual ~PlainSwinger() = default;
    virtual void Update(float delta) { angle += 90.0f * delta; }
    virtual void LateUpdate() { shown = angle * 0.5f; }
    float angle = 0;
    float shown = 0;
};

std::unique_ptr<World> MakeSwingers() {
    Options options;
    options.headless = true;
    auto world = std::make_unique<World>(options);
    for (int i = 0; i < kEntities; ++i) world->CreateEntity("E" + std::to_string(i)).AddComponent<Swinger>();
    world->Frame(kFrame);  // the Starts
    return world;
}

// A frame of the plain loop: the Update pass, then the LateUpdate pass.
void PlainFrame(const std::vector<PlainSwinger*>& objects, float delta) {
    for (PlainSwinger* o : objects) o->Update(delta);
    for (PlainSwinger* o : objects) o->LateUpdate();
}

void BM_FrameVsPlainObjects(benchmark::State& state) {
    constexpr int kFrames = 200;
    auto world = MakeSwingers();
    std::vector<PlainSwinger*> plain;
    plain.reserve(kEntities);
    for (int i = 0; i < kEntities; ++i) plain.push_back(new PlainSwinger());
    for (int i = 0; i < 30; ++i) world->Frame(kFrame), PlainFrame(plain, kFrame);  // warm up

    std::vector<double> ratios;
    double engineSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) world->Frame(kFrame);
        const double engine = Seconds(begin);
        begin = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) PlainFrame(plain, kFrame);
        benchmark::DoNotOptimize(plain.back()->shown);
        const double ownLoop = Seconds(begin);
        engineSeconds += engine;
        plainSeconds += ownLoop;
        ratios.push_back(engine / ownLoop);
    }
    for (PlainSwinger* o : plain) delete o;
    std::sort(ratios.begin(), ratios.end());
    const double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["frame_us"] = 1e6 * engineSeconds / frames;
    state.counters["plain_us"] = 1e6 * plainSeconds / frames;
    state.counters["plain_objects_x"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_FrameVsPlainObjects)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
