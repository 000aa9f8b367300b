// Loading and waking a scene of 2 000 entities from its file, beside parsing the same file
// with the JSON library alone. The "vs_parse" counter is load time / parse time.
// BM_LoadCampaignMap: the game's own campaign map ("Level1") loaded again in a run that has
// loaded it before (warm: its pictures, sounds and templates are in memory), beside reading and
// parsing the same file ("vs_parse").
// BM_FirstLoadOfALevel: the first load of a level in a run, after Boot, the main menu and the
// map as a player comes to it (with the changes the menu and the map made to the store written),
// beside reading and parsing the level's file ("first_vs_parse").
// BM_ReloadWithBodies/N: reloading a scene of N falling fruit (a body and a circle each): the
// old scene's teardown and the new one's build; "per_body" (time per body and reload) should stay flat as N grows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneLoader.h"

namespace bench {
struct Spinner : engine::Component {
    float speed = 0;
    engine::Vec3 axis{0, 0, 1};
    engine::Color tint;
    engine::Ref<engine::Entity> partner;
    int wakes = 0;
    void Awake() override { ++wakes; }
};
}  // namespace bench

using bench::Spinner;
ENGINE_REGISTER_COMPONENT(Spinner) {
    t.Field("speed", &Spinner::speed)
        .Field("axis", &Spinner::axis)
        .Field("tint", &Spinner::tint)
        .Field("partner", &Spinner::partner);
}

namespace {

using Clock = std::chrono::steady_clock;

// 200 groups of a root and 9 children; every entity has a placement and a Spinner that
// refers to its group's root.
std::string MakeScene() {
    engine::Json entities = engine::Json::array();
    for (int g = 0; g < 200; ++g) {
        std::string root = "Group" + std::to_string(g);
        auto spinner = [&](int i) {
            return engine::Json{
                {"type", "Spinner"},
                {"fields",
                 {{"speed", i * 0.5}, {"axis", {0, 0, 1}}, {"tint", "#FF8800"}, {"partner", "#" + root}}}};
        };
        engine::Json children = engine::Json::array();
        for (int c = 0; c < 9; ++c)
            children.push_back(
                {{"name", "Child" + std::to_string(c)},
                 {"transform", {{"position", {c, g, 0}}, {"rotation", c * 10}, {"scale", {1, 1, 1}}}},
                 {"components", {spinner(c)}}});
        entities.push_back({{"name", root},
                            {"tag", "Untagged"},
                            {"transform", {{"position", {0, g, 0}}}},
                            {"components", {spinner(g)}},
                            {"children", children}});
    }
    return engine::Json{{"entities", entities}}.dump(1);
}

struct Fixture {
    std::string dir;
    std::string text;
    Fixture() {
        dir = (std::filesystem::temp_directory_path() / ("fruitslice-bench-" + std::to_string(::getpid())))
                  .string();
        std::filesystem::create_directories(dir + "/scenes");
        text = MakeScene();
        std::ofstream(dir + "/scenes/Big.json", std::ios::binary) << text;
        engine::Assets::SetContentDir(dir);
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_LoadAndWakeScene(benchmark::State& state) {
    Fixture f;
    engine::World world;
    auto source = std::make_shared<engine::JsonSceneSource>("scenes/Big.json");
    world.SetBuildList(
        {{"Big", source}, {"Empty", std::make_shared<engine::CodeScene>([](engine::World&) {})}});
    double loadSeconds = 0, parseSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        bool ok = world.LoadSceneNow(0);  // read, check, build and wake
        auto t1 = Clock::now();
        loadSeconds += std::chrono::duration<double>(t1 - t0).count();
        if (!ok || world.EntityCount() != 2000) state.SkipWithError("the scene didn't load");

        state.PauseTiming();
        auto p0 = Clock::now();
        std::ifstream in(f.dir + "/scenes/Big.json", std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        auto parsed = engine::Json::parse(buffer.str());
        benchmark::DoNotOptimize(parsed);
        parseSeconds += std::chrono::duration<double>(Clock::now() - p0).count();
        world.LoadSceneNow(1);  // tearing down is not part of the load
        state.ResumeTiming();
    }
    state.counters["entities"] = 2000;
    state.counters["vs_parse"] = parseSeconds > 0 ? loadSeconds / parseSeconds : 0;
}
BENCHMARK(BM_LoadAndWakeScene)->Unit(benchmark::kMillisecond);

void BM_ParseSceneOnly(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        std::ifstream in(f.dir + "/scenes/Big.json", std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        auto parsed = engine::Json::parse(buffer.str());
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_ParseSceneOnly)->Unit(benchmark::kMillisecond);

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Reading and parsing a content file as the loader does, without the loader (out of line, as
// LoadTheLevel below, so that a profile can be limited to it: callgrind --toggle-collect).
[[gnu::noinline]] double ParseSeconds(const std::string& relativeFile) {
    auto t0 = Clock::now();
    std::ifstream in(std::string(FRUITSLICE_CONTENT_DIR) + "/" + relativeFile, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto parsed = engine::Json::parse(buffer.str());
    benchmark::DoNotOptimize(parsed);
    return Since(t0);
}

// A run of the game's own content started as the game starts it (Boot's first frame, which
// goes on to the main menu), in a data folder of its own, with an empty scene at the end of the
// build list so that a timed load never includes the teardown of the scene before it.
class ContentRun {
  public:
    ContentRun() {
        char dir[] = "/tmp/fruitslice-bench-XXXXXX";
        if (!mkdtemp(dir)) return;
        dir_ = dir;
        engine::ResetRunState();
        engine::Store::Instance().Open(dir_);
        engine::Options options;
        options.headless = true;
        options.contentDir = FRUITSLICE_CONTENT_DIR;
        world_ = std::make_unique<engine::World>(options);
        if (!engine::LoadBuildList(*world_)) {
            world_.reset();
            return;
        }
        auto list = world_->BuildList();
        list.push_back({"(empty)", std::make_shared<engine::CodeScene>([](engine::World&) {})});
        empty_ = static_cast<int>(list.size()) - 1;
        world_->SetBuildList(std::move(list));
        if (!world_->LoadSceneNow(0)) {
            world_.reset();
            return;
        }
        world_->Frame(1.0f / 60);  // Boot's first frame asks for the main menu
        world_->Frame(1.0f / 60);
    }
    ~ContentRun() {
        world_.reset();
        engine::ResetRunState();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    engine::World* World() const { return world_.get(); }
    bool Load(const std::string& scene) { return world_->LoadSceneNow(world_->SceneIndexOf(scene)); }
    void Clear() { world_->LoadSceneNow(empty_); }

  private:
    std::string dir_;
    std::unique_ptr<engine::World> world_;
    int empty_ = -1;
};

void BM_LoadCampaignMap(benchmark::State& state) {
    ContentRun run;
    if (!run.World() || !run.Load("Level1")) {
        state.SkipWithError("the campaign map didn't load");
        return;
    }
    double loadSeconds = 0, parseSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.Clear();
        state.ResumeTiming();
        auto t0 = Clock::now();
        bool ok = run.Load("Level1");
        loadSeconds += Since(t0);
        if (!ok) state.SkipWithError("the campaign map didn't load");
        state.PauseTiming();
        parseSeconds += ParseSeconds("scenes/Level1.json");
        state.ResumeTiming();
    }
    state.counters["vs_parse"] = parseSeconds > 0 ? loadSeconds / parseSeconds : 0;
}
BENCHMARK(BM_LoadCampaignMap)->Unit(benchmark::kMillisecond);

[[gnu::noinline]] bool LoadTheLevel(ContentRun& run) { return run.Load("Level1-1"); }

void BM_FirstLoadOfALevel(benchmark::State& state) {
    double loadSeconds = 0, parseSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            ContentRun run;
            if (!run.World() || !run.Load("Level1")) {
                state.SkipWithError("the campaign map didn't load");
                break;
            }
            run.Clear();
            // The game's loop writes the store's changes within half a second, so a player who
            // picks a level on the map has them written already; this run has no loop.
            engine::Store::Instance().Save();
            state.ResumeTiming();
            auto t0 = Clock::now();
            bool ok = LoadTheLevel(run);
            loadSeconds += Since(t0);
            state.PauseTiming();
            if (!ok) state.SkipWithError("the level didn't load");
            parseSeconds += ParseSeconds("scenes/Level1-1.json");
        }
        state.ResumeTiming();
    }
    state.counters["first_vs_parse"] = parseSeconds > 0 ? loadSeconds / parseSeconds : 0;
}
BENCHMARK(BM_FirstLoadOfALevel)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ReloadWithBodies(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    engine::World world;
    auto scene = std::make_shared<engine::CodeScene>([bodies](engine::World& w) {
        for (int i = 0; i < bodies; ++i) {
            engine::Entity& e = w.CreateEntity("Fruit");
            e.GetTransform().SetPosition({static_cast<float>(i % 60) * 0.8f, static_cast<float>(i / 60) * 0.8f, 0});
            e.AddComponent<engine::RigidBody>();
            e.AddComponent<engine::CircleCollider>().radius = 0.3f;
        }
    });
    world.SetBuildList({{"Fruit", scene}});
    world.LoadSceneNow(0);
    world.Frame(0.02f);  // the bodies exist in the physics world
    for (auto _ : state) {
        world.LoadSceneNow(0);
        world.Frame(0.02f);
    }
    state.counters["per_body"] = benchmark::Counter(static_cast<double>(state.iterations()) * bodies,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReloadWithBodies)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
