// Frames of a classic game in play, headless, with the real content and its input fed from a
// script file as --input feeds it: the welcome panel's "Jouer" clicked, then swipes across the
// launch area.
//   BM_ClassiqueInPlay: one frame per iteration; "cuts" counts the fruit cut (a run that cuts
//     nothing is an error), "fruit" the fruit alive on average, "resident_mb" the resident memory.
//     "hover_share" is the pointer's hover test over the frame time: after each frame the test
//     the next frame makes is timed at the pointer's place (its list of interactive elements
//     made anew when the interface changed during the frame, as the next frame would); the
//     engine aims at 0.05 or less.
//   BM_FruitInFlight/N: the same game with N more fruit in flight; "us_per_fruit" is the extra
//     frame time per fruit (the engine aims at 0.4 us or less, the same for every N).
//   BM_StoreWritesPerMinuteOfClassicPlay: the store files written in a minute of play.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiInput.h"
#include "game/play/FruitScript.h"
#include "game/play/GameManager.h"
#include "game/play/SplashEffect.h"
#include "support/Swipes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A classic game started as a player starts it, in a data folder of its own.
class ClassicGame {
  public:
    explicit ClassicGame(const std::string& script) {
        char dir[] = "/tmp/fruitslice-bench-XXXXXX";
        if (!mkdtemp(dir)) return;
        dir_ = dir;
        const std::string input = dir_ + "/input.txt";
        std::ofstream(input) << "0.3 click HUD/WelcomePanel/Window/Jouer\n" << script;
        engine::Options options;
        options.headless = true;
        options.contentDir = FRUITSLICE_CONTENT_DIR;
        options.inputFile = input;
        // A game of its own: no state of an earlier game in this process carries over.
        engine::ResetRunState();
        engine::Store::Instance().Open(dir_);
        engine::Random::Seed(42);
        world_ = std::make_unique<engine::World>(options);
        if (!engine::LoadBuildList(*world_) || !world_->LoadSceneNow(0)) {
            world_.reset();
            return;
        }
        // As --scene does: Boot's first frame, then the classic scene in place of Boot's load.
        world_->OverrideNextLoad(world_->SceneIndexOf("Classique"));
        world_->Frame(kFrame);
    }
    ~ClassicGame() {
        world_.reset();
        engine::ResetRunState();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    engine::World* World() const { return world_.get(); }
    // Plays `frames` frames; lives are topped up to the game's start so that it stays in play.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            KeepPlaying();
            world_->Frame(kFrame);
        }
    }
    void KeepPlaying() {
        game::GameManager* gm = game::GameManager::instance.Get();
        if (!gm) return;
        if (lives_ == 0) lives_ = gm->lifePoint;
        gm->lifePoint = lives_;
    }
    // Counts the splashes that appeared since the last call: one a cut.
    void CountCuts() {
        std::erase_if(splashes_, [](const engine::Ref<game::SplashEffect>& s) { return !s; });
        for (game::SplashEffect* s : world_->FindObjectsOfType<game::SplashEffect>()) {
            bool known = false;
            for (const auto& r : splashes_) known = known || r.Get() == s;
            if (!known) {
                splashes_.emplace_back(s);
                ++cuts_;
            }
        }
    }
    long Cuts() const { return cuts_; }

  private:
    std::string dir_;
    std::unique_ptr<engine::World> world_;
    std::vector<engine::Ref<game::SplashEffect>> splashes_;
    long cuts_ = 0;
    int32_t lives_ = 0;
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_ClassiqueInPlay(benchmark::State& state) {
    ClassicGame game(testing_support::Swipes(1.0, 3600.0));
    if (!game.World()) {
        state.SkipWithError("the classic scene couldn't be started");
        return;
    }
    game.Play(120);  // the welcome panel closes and the first fruit fly
    engine::UiInput* ui = game.World()->GetModule<engine::UiInput>();
    double fruit = 0, frameSeconds = 0, hoverSeconds = 0;
    for (auto _ : state) {
        game.KeepPlaying();
        auto start = std::chrono::steady_clock::now();
        game.World()->Frame(kFrame);
        const double frame = Seconds(start);
        state.SetIterationTime(frame);
        frameSeconds += frame;
        if (ui) {
            const engine::Vec2 pointer = engine::Canvas::ScreenToCanvas(engine::Input::MousePosition());
            start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(ui->HoverAt(pointer));
            hoverSeconds += Seconds(start);
        }
        game.CountCuts();
        fruit += static_cast<double>(game.World()->FindObjectsOfType<game::FruitScript>().size());
    }
    if (game.Cuts() == 0) {
        state.SkipWithError("the swipes cut no fruit");
        return;
    }
    state.counters["cuts"] = static_cast<double>(game.Cuts());
    state.counters["fruit"] = fruit / static_cast<double>(state.iterations());
    state.counters["entities"] = static_cast<double>(game.World()->EntityCount());
    state.counters["resident_mb"] = ResidentMegabytes();
    // The list made anew after a change is made by the timed test rather than by the next frame.
    state.counters["hover_share"] = hoverSeconds / (frameSeconds + hoverSeconds);
}
BENCHMARK(BM_ClassiqueInPlay)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMicrosecond);

// Seconds of `frames` frames with `extra` apple fruit added high above the screen in a grid
// (they fall without reaching the bottom or touching each other), and the extra fruit removed.
double FramesWithFruit(ClassicGame& game, const engine::Template& fruit, int extra, int frames) {
    engine::World& world = *game.World();
    std::vector<engine::Ref<engine::Entity>> added;
    for (int i = 0; i < extra; ++i)
        added.emplace_back(&world.Instantiate(
            fruit, engine::Vec3((i % 40) * 1.2f - 24.0f, 12.0f + static_cast<float>(i / 40) * 1.2f, 0)));
    game.Play(1);  // their first frame
    auto start = std::chrono::steady_clock::now();
    game.Play(frames);
    double seconds = Seconds(start);
    for (auto& e : added)
        if (e) world.Destroy(e.Get());
    game.Play(1);
    return seconds;
}

void BM_FruitInFlight(benchmark::State& state) {
    const int extra = static_cast<int>(state.range(0));
    constexpr int kFrames = 30;
    ClassicGame game("");
    auto fruit = engine::LoadTemplate("@templates/fruit_apple");
    if (!game.World() || !fruit) {
        state.SkipWithError("the classic scene or the fruit couldn't be loaded");
        return;
    }
    game.Play(120);
    double base = 0, with = 0;
    for (auto _ : state) {
        base += FramesWithFruit(game, *fruit, 0, kFrames);
        with += FramesWithFruit(game, *fruit, extra, kFrames);
    }
    const double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["base_us"] = 1e6 * base / frames;
    state.counters["frame_us"] = 1e6 * with / frames;
    state.counters["us_per_fruit"] = 1e6 * (with - base) / frames / extra;
}
BENCHMARK(BM_FruitInFlight)->Arg(10)->Arg(100)->Arg(1000)->Iterations(20)->Unit(benchmark::kMillisecond);

// Writes of the store file in a minute of classic play with the game loop's flush at the end of
// every frame, as the game runs: "writes_per_min" (at most 60 / FlushInterval), and
// "changed_frames_per_min", the frames that changed the store (what a flush every frame would
// write).
void BM_StoreWritesPerMinuteOfClassicPlay(benchmark::State& state) {
    ClassicGame game(testing_support::Swipes(1.0, 3600.0));
    if (!game.World()) {
        state.SkipWithError("the classic scene couldn't be started");
        return;
    }
    constexpr int kMinute = 3600;
    engine::Store& store = engine::Store::Instance();
    double clock = 0;
    long writes = 0, changedFrames = 0;
    for (auto _ : state) {
        const int before = store.WriteCount();
        for (int i = 0; i < kMinute; ++i) {
            game.KeepPlaying();
            game.World()->Frame(kFrame);
            clock += kFrame;
            changedFrames += store.Dirty();
            store.FlushIfDue(clock);
            game.CountCuts();
        }
        writes += store.WriteCount() - before;
    }
    if (game.Cuts() == 0) {
        state.SkipWithError("the swipes cut no fruit");
        return;
    }
    const double minutes = static_cast<double>(state.iterations());
    state.counters["writes_per_min"] = static_cast<double>(writes) / minutes;
    state.counters["changed_frames_per_min"] = static_cast<double>(changedFrames) / minutes;
    state.counters["cuts_per_min"] = static_cast<double>(game.Cuts()) / minutes;
}
BENCHMARK(BM_StoreWritesPerMinuteOfClassicPlay)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
