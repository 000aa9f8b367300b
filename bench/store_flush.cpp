// The mission's combo counter flushes the store every frame. With nothing changed the flush must
// cost nothing: BM_Frame times a mission-sized frame with and without the counter, and
// BM_FlushOverhead reports the ratio of the two ("flush_x") and the files written ("writes").
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Options.h"
#include "engine/core/Store.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/play/ComboCounter.h"

using namespace engine;

namespace {

constexpr int kEntities = 200;  // about what a busy play scene holds
constexpr float kFrame = 1.0f / 60.0f;

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 90.0f * Time::DeltaTime(); }
};

// Stands in for the combo counter in the frame without a flush: one more component updated.
struct Idle : Component {
    void Update() override {}
};

// A store in a folder of its own, with a player's worth of keys, already flushed.
void OpenStore() {
    static const std::string dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("fruitslice-bench-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    auto& store = Store::Instance();
    store.Open(dir);
    for (int i = 0; i < 60; ++i) store.SetInt("Level" + std::to_string(i), i);
    store.SetString("Star", std::string(2000, 'x'));
    store.Save();
}

std::unique_ptr<World> MakeWorld(bool withFlush) {
    Options options;
    options.headless = true;
    auto world = std::make_unique<World>(options);
    for (int i = 0; i < kEntities; ++i) world->CreateEntity("E" + std::to_string(i)).AddComponent<Spinner>();
    auto& counter = world->CreateEntity("ComboCounter");
    if (withFlush)
        counter.AddComponent<game::ComboCounter>();
    else
        counter.AddComponent<Idle>();
    world->Frame(kFrame);  // first frames
    return world;
}

void BM_Frame(benchmark::State& state) {
    OpenStore();
    const bool withFlush = state.range(0) != 0;
    auto world = MakeWorld(withFlush);
    const int writes = Store::Instance().WriteCount();
    for (auto _ : state) world->Frame(kFrame);
    state.counters["writes"] = Store::Instance().WriteCount() - writes;
    state.SetLabel(withFlush ? "with the combo counter's flush" : "without a flush");
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

double TimeFrames(bool withFlush, int frames) {
    auto world = MakeWorld(withFlush);
    for (int i = 0; i < 30; ++i) world->Frame(kFrame);  // warm up
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) world->Frame(kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void BM_FlushOverhead(benchmark::State& state) {
    constexpr int kFrames = 2000;
    OpenStore();
    const int writes = Store::Instance().WriteCount();
    double without = 0, with = 0;
    for (auto _ : state) {
        without += TimeFrames(false, kFrames);
        with += TimeFrames(true, kFrames);
    }
    state.counters["frame_us"] = 1e6 * without / (static_cast<double>(state.iterations()) * kFrames);
    state.counters["flush_x"] = with / without;
    state.counters["writes"] = Store::Instance().WriteCount() - writes;
}
BENCHMARK(BM_FlushOverhead)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
