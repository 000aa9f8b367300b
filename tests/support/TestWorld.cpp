/*
 * Builds a headless engine world for a test, drives it in fixed time steps and removes its files
 * afterwards. The constructor opens the log capture, store and content folder before Make resets
 * the run state, seeds the random generator and creates the world. Those services are global to
 * the process, so two TestWorlds must not overlap.
 */
#include "support/TestWorld.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "engine/core/Random.h"
#include "engine/core/Store.h"
#include "engine/scene/Assets.h"

namespace testing_support {

namespace {
// The process id separates parallel test programs and the counter separates worlds within one.
// Clearing first removes leftovers of an earlier process with the same id.
std::string MakeTempDir() {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("fruitslice-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}
}  // namespace

TestWorld::TestWorld(engine::Options options, unsigned long long seed, float frameTime)
    : options_(std::move(options)), seed_(seed), frameTime_(frameTime), dataDir_(MakeTempDir()) {
    options_.headless = true;
    // A folder given by the caller is used but not deleted; the destructor removes only dataDir_.
    if (options_.dataDir.empty()) options_.dataDir = dataDir_;
    if (options_.contentDir.empty()) options_.contentDir = FRUITSLICE_CONTENT_DIR;
    engine::Log::SetCapture(&logs_, true);
    engine::Store::Instance().Open(options_.dataDir);
    engine::Assets::SetContentDir(options_.contentDir);
    Make();
}

// The world goes first, while the store and log capture still work, and the capture is released
// before logs_ is destroyed.
TestWorld::~TestWorld() {
    world_.reset();
    engine::ResetRunState();
    engine::Log::SetCapture(nullptr);
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void TestWorld::Make() {
    engine::ResetRunState();
    engine::Random::Seed(seed_);
    world_ = std::make_unique<engine::World>(options_);
}

// Captured lines are not cleared here, so the counts still include the run before.
void TestWorld::Restart() {
    world_.reset();
    engine::ResetRunState();
    engine::Store::Instance().Open(options_.dataDir);
    Make();
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Frame(frameTime_);
}

void TestWorld::StepSeconds(double seconds) {
    // Rounds to the nearest frame, at least one: at 60 frames a second 1.5 s gives 90 and 0.001 s
    // gives 1.
    int frames = static_cast<int>(seconds / frameTime_ + 0.5);
    Step(std::max(frames, 1));
}

bool TestWorld::Logged(const std::string& text) const {
    return std::any_of(logs_.begin(), logs_.end(), [&](const engine::LogLine& l) { return l.text == text; });
}

bool TestWorld::LoggedContaining(const std::string& part, engine::LogLevel level) const {
    return CountLogged(part, level) > 0;
}

int TestWorld::CountLogged(const std::string& part, engine::LogLevel level) const {
    return static_cast<int>(std::count_if(logs_.begin(), logs_.end(), [&](const engine::LogLine& l) {
        return l.level == level && l.text.find(part) != std::string::npos;
    }));
}

int TestWorld::ErrorCount() const {
    return static_cast<int>(std::count_if(logs_.begin(), logs_.end(),
                                          [](const engine::LogLine& l) { return l.level == engine::LogLevel::Error; }));
}

// A known name keeps its build index and only gets a new source; a new name is appended.
void TestWorld::LoadCodeScene(const std::string& name, std::function<void(engine::World&)> build) {
    auto list = world_->BuildList();
    int index = world_->SceneIndexOf(name);
    auto source = std::make_shared<engine::CodeScene>(std::move(build));
    if (index < 0) {
        list.push_back({name, source});
        index = static_cast<int>(list.size()) - 1;
    } else {
        list[index].source = source;
    }
    world_->SetBuildList(list);
    world_->LoadSceneNow(index);
}

}  // namespace testing_support
