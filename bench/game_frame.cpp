// The frame time of the classic mode in play, headless, with the real content: the welcome panel
// closed, fruit and bombs in flight and a blade swiping across the launch area. The resident
// memory of the running game is reported as a counter ("rss_mb").
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/input/Input.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Store.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Steps(engine::World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(kFrame);
}

void StartClassicGame(engine::World& world) {
    world.LoadSceneNow(0);
    world.LoadScene("Classique");
    Steps(world, 2);
    // What the welcome panel's "Jouer" does.
    if (auto* ui = world.Find("ClassicUI"))
        for (const auto& c : ui->Components())
            if (const auto* type = engine::Registry::TypeOf(*c); type && type->name == "ClassicUIPanelController")
                engine::Registry::CallAction(*c, "PanelClassiqueDeactivated");
    // Let the first groups launch.
    Steps(world, 180);
}

void BM_ClassiqueFrame(benchmark::State& state) {
    engine::Options options;
    options.contentDir = FRUITSLICE_CONTENT_DIR;
    char dir[] = "/tmp/fruitslice-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary data folder");
        return;
    }
    engine::Store::Instance().Open(dir);
    engine::Random::Seed(42);
    engine::World world(options);
    if (!engine::LoadBuildList(world)) {
        state.SkipWithError("the build list couldn't be read");
        return;
    }
    StartClassicGame(world);
    int frame = 0;
    for (auto _ : state) {
        // A slow sweep back and forth at mid height keeps the blade and the cuts busy.
        const engine::Vec2 at{(0.5f + 0.45f * std::sin(frame * 0.05f)) * engine::Input::ScreenWidth(),
                              0.45f * engine::Input::ScreenHeight()};
        const int phase = frame % 90;
        if (phase == 0)
            engine::Input::PointerDown(at);
        else if (phase < 60)
            engine::Input::PointerMove(at);
        else if (phase == 60)
            engine::Input::PointerUp();
        world.Frame(kFrame);
        ++frame;
    }
    state.counters["rss_mb"] = ResidentMegabytes();
    state.counters["entities"] = static_cast<double>(world.Entities().size());
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_ClassiqueFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
