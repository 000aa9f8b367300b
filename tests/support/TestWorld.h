#pragma once
// A headless world for tests: fixed frame time, seeded random, log capture, a temporary store,
// and stepping by frames or by seconds. Each TestWorld starts a new run (statics reset).
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Options.h"
#include "engine/core/World.h"

namespace testing_support {

class TestWorld {
public:
    explicit TestWorld(engine::Options options = {}, unsigned long long seed = 1234, float frameTime = 1.0f / 60.0f);
    ~TestWorld();

    engine::World& world() { return *world_; }
    engine::World* operator->() { return world_.get(); }

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of real time have passed.
    void StepSeconds(double seconds);
    float FrameTime() const { return frameTime_; }

    // Log lines captured so far.
    const std::vector<engine::LogLine>& Logs() const { return logs_; }
    bool Logged(const std::string& text) const;
    bool LoggedContaining(const std::string& part, engine::LogLevel level) const;
    int CountLogged(const std::string& part, engine::LogLevel level) const;
    int ErrorCount() const;
    void ClearLogs() { logs_.clear(); }

    const std::string& DataDir() const { return dataDir_; }
    // A new run: the world and every static go, only what the store wrote to its file stays.
    void Restart();

    // Loads a scene made in code as the active scene (build index 0 unless given).
    void LoadCodeScene(const std::string& name, std::function<void(engine::World&)> build);

private:
    void Make();
    engine::Options options_;
    unsigned long long seed_;
    float frameTime_;
    std::string dataDir_;
    std::vector<engine::LogLine> logs_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
