// Ten minutes of classic play, headless, as its own process: the game started from the command
// line as a test run starts it (--scene Classique, a seed, a script of swipes, the game over's
// "Rejouer" and the welcome panel's "Jouer" clicked every ten seconds so that the game stays in
// play), timed from spawn to exit, so start-up is included.
//   "realtime_x": seconds of game per second of real time (the median of the rounds);
//   "rss_mb": the process's peak resident memory (the highest of the rounds), in MiB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "support/Swipes.h"

namespace {

constexpr double kGameSeconds = 600;

// Thirteen swipes across the launch area, one every 0.7 s, then a restart, for ten minutes.
std::string Script() {
    std::ostringstream out;
    out << "0.3 click HUD/WelcomePanel/Window/Jouer\n";
    constexpr double kSwipe = 0.7, kBlock = 14 * kSwipe;
    for (double t = 1.0; t < kGameSeconds; t += kBlock) {
        const double restart = t + 13 * kSwipe;
        out << testing_support::Swipes(t, std::min(restart - kSwipe / 2, kGameSeconds));
        if (restart < kGameSeconds)
            out << restart << " click HUD/GameOverPanel/Window/Rejouer\n"
                << restart + 0.3 << " click HUD/WelcomePanel/Window/Jouer\n";
    }
    return out.str();
}

void BM_ClassicPlayAsItsOwnProcess(benchmark::State& state) {
    bench::TempDir dir;
    const std::string input = dir.Path() + "/input.txt", log = dir.Path() + "/log.txt";
    std::ofstream(input) << Script();
    std::vector<double> seconds;
    double peak = 0;
    int round = 0;
    for (auto _ : state) {
        // A new player each round.
        const std::string data = dir.Path() + "/data" + std::to_string(round++);
        const bench::ChildRun run =
            bench::RunChild({FRUITSLICE_EXE, "--headless", "--scene", "Classique", "--seed", "42", "--seconds",
                             std::to_string(kGameSeconds), "--input", input, "--data-dir", data, "--fail-on-error"},
                            log);
        if (!run.ok) {
            state.SkipWithError(("the game failed; see " + log).c_str());
            return;
        }
        seconds.push_back(run.seconds);
        peak = std::max(peak, run.peakMb);
        state.SetIterationTime(run.seconds);
    }
    const double median = bench::Median(seconds);
    state.counters["realtime_x"] = median > 0 ? kGameSeconds / median : 0;
    state.counters["rss_mb"] = peak;
}
BENCHMARK(BM_ClassicPlayAsItsOwnProcess)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
