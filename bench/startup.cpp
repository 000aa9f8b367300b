// Start-up: from launch to the main menu's first drawn frame, the game in a window as a player
// starts it (with --quit-after-first-frame MainMenu), beside a plain SDL program
// (bench/plain/sdl_window.cpp: SDL alone, no engine) that opens a window and a renderer the
// same way and presents one frame. Both are timed as whole processes, from spawn to exit,
// in interleaved rounds; "vs_plain_sdl_x" is the game's median over the plain program's.
// Without a display both run on SDL's offscreen video driver (the label says so); the figures
// in bench/README.md are from a run under xvfb-run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

void BM_StartUpToMainMenu(benchmark::State& state) {
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    bench::TempDir data;
    const std::string log = data.Path() + "/log.txt";
    const std::vector<std::string> game = {FRUITSLICE_EXE, "--data-dir", data.Path(),
                                           "--quit-after-first-frame", "MainMenu"};
    const std::vector<std::string> plain = {PLAIN_SDL_EXE};
    // A first launch of each, untimed: the store file exists and the files are in the page cache.
    if (!bench::RunChild(game, log).ok || !bench::RunChild(plain, log).ok) {
        state.SkipWithError(("a start-up failed; see " + log).c_str());
        return;
    }
    std::vector<double> gameSeconds, plainSeconds;
    bool gameFirst = true;
    for (auto _ : state) {
        bench::ChildRun g, p;
        if (gameFirst) g = bench::RunChild(game, log);
        p = bench::RunChild(plain, log);
        if (!gameFirst) g = bench::RunChild(game, log);
        gameFirst = !gameFirst;
        if (!g.ok || !p.ok) {
            state.SkipWithError(("a start-up failed; see " + log).c_str());
            return;
        }
        gameSeconds.push_back(g.seconds);
        plainSeconds.push_back(p.seconds);
        state.SetIterationTime(g.seconds);
    }
    const double g = bench::Median(gameSeconds), p = bench::Median(plainSeconds);
    state.counters["game_s"] = g;
    state.counters["plain_sdl_s"] = p;
    state.counters["vs_plain_sdl_x"] = p > 0 ? g / p : 0;
    state.SetLabel(display ? "display" : "offscreen driver (no display)");
}
BENCHMARK(BM_StartUpToMainMenu)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
