#pragma once
// Runs the game: parses the command line, makes the World, loads build index 0 and drives
// frames until quit or until --seconds/--frames are reached.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Options.h"

namespace engine {

// Parses argv; on a bad option fills `error` and returns false.
bool ParseCommandLine(const std::vector<std::string>& args, Options& options, bool& showHelp, std::string& error);
std::string CommandLineHelp();

// Content hooks: the scene loader registers how to read the build list and check content.
struct ContentHooks {
    // Fills the world's build list from options.contentDir; false when it cannot.
    bool (*loadBuildList)(class World& world) = nullptr;
    // Loads every scene and template, printing every error; returns the error count.
    int (*checkContent)(class World& world) = nullptr;
};
void SetContentHooks(ContentHooks hooks);

// The frame clock of a windowed run: modules may replace the fixed headless clock.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Waits as needed and returns the real time of the frame that starts.
    virtual float NextFrame() = 0;
};
void SetFrameClockFactory(std::unique_ptr<FrameClock> (*factory)(const Options&));

// Measures real time between frames; with `pace`, sleeps so frames come at most `fps` a second.
class RealTimeClock : public FrameClock {
public:
    RealTimeClock(int fps, bool pace);
    float NextFrame() override;

private:
    double period_;
    bool pace_;
    std::chrono::steady_clock::time_point last_;
};

// Returns the process exit status.
int RunApp(int argc, char** argv);
// Makes SIGINT and SIGTERM end the run as a quit does (after the current frame, flushing the
// store), also when they come before RunApp. The game's executable calls it before anything else
// of the game runs; RunApp catches them anyway for the length of the run.
void CatchStopSignals();

}  // namespace engine
