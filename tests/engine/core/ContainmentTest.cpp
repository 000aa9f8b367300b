/*
 * Checks that a failing callback doesn't take the rest of the world with it, and that the command
 * line refuses bad options and ends runs with the right exit status. The first tests work in this
 * process, on a test world and on the option parser. The later ones start the real executable as a
 * child, mostly through one helper that collects its output, and judge it by status and printed
 * text. Across them 0 is a run that ended as asked, 1 a run that couldn't write its screenshot,
 * and 2 a request refused.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
// Fails in Start and again in its first Update, then behaves, so a count that goes on rising shows
// that neither exception switched the component off.
struct Thrower : Component {
    int updates = 0;
    void Start() override { throw std::runtime_error("start failed"); }
    void Update() override {
        // Counted before the throw, so the failing call is included in the total.
        ++updates;
        if (updates == 1) throw std::runtime_error("update failed");
    }
};
// Sits on the same entity as the thrower, to show that components beside it still get their
// updates.
struct Neighbour : Component {
    int updates = 0;
    void Update() override { ++updates; }
};
}  // namespace

TEST(Containment, AnExceptionEndsOnlyThatCallback) {
    testing_support::TestWorld tw;
    Thrower* thrower = nullptr;
    Neighbour* neighbour = nullptr;
    tw.LoadCodeScene("S", [&](World& w) {
        auto& e = w.CreateEntity("E");
        thrower = &e.AddComponent<Thrower>();
        neighbour = &e.AddComponent<Neighbour>();
    });
    int fired = 0;
    // Due after 0.1 s, about 6 of the 10 frames stepped, which leaves frames in which a call not
    // removed after its exception would fire again.
    thrower->Invoke("Later", 0.1f, [&] {
        ++fired;
        throw std::runtime_error("delayed call failed");
    });
    tw.Step(10);
    // Exactly one update for each frame stepped: the load itself runs none, and the failed Start
    // costs none.
    EXPECT_EQ(thrower->updates, 10);
    EXPECT_EQ(neighbour->updates, 10);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(tw.LoggedContaining("start failed", LogLevel::Error));
    EXPECT_TRUE(tw.LoggedContaining("update failed", LogLevel::Error));
    EXPECT_TRUE(tw.LoggedContaining("delayed call failed", LogLevel::Error));
}

// Calls the parser directly. Each case pairs arguments with a piece of the message expected, so
// the wording around it may change freely.
TEST(CommandLine, BadOptionsAreRefusedWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{{{"--fps", "0"}, "--fps needs"},
                                           {{"--frames", "x"}, "--frames needs"},
                                           {{"--seconds"}, "needs a value"},
                                           {{"--bogus"}, "unknown option '--bogus'"},
                                           // Limits a run could never reach, and values that
                                           // would silently mean something else.
                                           {{"--seconds", "nan"}, "--seconds needs"},
                                           {{"--seconds", "inf"}, "--seconds needs"},
                                           {{"--seconds", "1e308"}, "--seconds needs"},
                                           {{"--frames", "1e300"}, "--frames needs"},
                                           {{"--seed", "-1"}, "--seed needs"},
                                           {{"--data-dir", ""}, "--data-dir needs a folder"},
                                           {{"--input", "/tmp"}, "--input needs a file"},
                                           {{"--scene", "1.5"}, "--scene needs a scene name"},
                                           {{"--scene", "1e0"}, "--scene needs a scene name"},
                                           {{"--scene", ""}, "--scene needs a scene name"},
                                           {{"--screenshot", ""}, "--screenshot needs a file name"},
                                           {{"--quit-after-first-frame", ""}, "needs a scene name"},
                                           // Past 2^53, refused rather than rounded.
                                           {{"--frames", "9007199254740993"}, "--frames needs"},
                                           {{"--seed", "99999999999999999999999"}, "--seed needs"}}) {
        // New for each case, so that nothing set by one refused line carries over into the next.
        Options o;
        bool help = false;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, o, help, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    Options o;
    bool help = false;
    std::string error;
    // 9007199254740992 is 2^53, the largest frame count accepted; one more is refused in the table
    // above. A double can't hold 2^53 + 1 and would round it back to this value.
    ASSERT_TRUE(ParseCommandLine({"--headless", "--frames", "9007199254740992", "--seed", "3", "--scene", "Classique"},
                                 o, help, error));
    EXPECT_TRUE(o.headless);
    // `frames` and `seed` are dereferenced, which relies on the parse having been asserted above.
    EXPECT_EQ(*o.frames, 9007199254740992LL);
    EXPECT_EQ(*o.seed, 3u);
    EXPECT_EQ(o.scene, "Classique");
}

namespace {
// Runs the game with `options`, its output into `output`; returns its exit status (-1: killed).
int RunGame(const std::string& options, std::string& output) {
    // A shell splits `options` at spaces, so no value in it may contain spaces or shell
    // characters. Error output is merged in, so messages are found whichever stream they went to.
    const std::string cmd = std::string(FRUITSLICE_EXE) + " " + options + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return -1;
    char chunk[4096];
    // Reads to the end before closing the pipe, so the child isn't cut off while still writing.
    // Text is appended: a caller reusing `output` has to clear it first.
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
    int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

// What the run was asked to do and couldn't is a failed run, never reported as done.
TEST(CommandLine, AScreenshotThatCantBeWrittenFailsTheRun) {
    testing_support::TestWorld tw;
    // Three ways to fail: a device that opens but refuses every write for lack of space, a
    // read-only kernel file, and a folder that doesn't exist.
    for (const char* target : {"/dev/full", "/proc/version", "/nonexistent-folder/shot.png"}) {
        SCOPED_TRACE(target);
        std::string output;
        int status = RunGame(std::string("--headless --frames 1 --size 64x64 --data-dir ") + tw.DataDir() +
                                 " --screenshot " + target,
                             output);
        EXPECT_EQ(status, 1) << output;
        EXPECT_NE(output.find(std::string("The screenshot couldn't be written to '") + target + "'"),
                  std::string::npos)
            << output;
        EXPECT_EQ(output.find("Screenshot written"), std::string::npos) << output;
    }
    std::string output;
    const std::string shot = tw.DataDir() + "/shot.png";
    EXPECT_EQ(RunGame("--headless --frames 1 --size 64x64 --data-dir " + tw.DataDir() + " --screenshot " + shot, output),
              0)
        << output;
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

// A stop asked for as soon as the game can take it, before anything else has started, ends the
// run as a quit does: status 0 and the store flushed.
TEST(CommandLine, AStopSignalDuringStartUpEndsTheRunAsAQuitDoes) {
    testing_support::TestWorld tw;
    const std::string out = tw.DataDir() + "/out.txt";
    std::vector<std::string> args = {FRUITSLICE_EXE, "--headless", "--seconds", "100000", "--data-dir", tw.DataDir()};
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must stay unchanged until the spawn; the
    // list ends with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The order matters: output is first sent to the file, then the error stream is made a copy of
    // it. Reversed, errors would go to the test's own output.
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    // The moment the game catches SIGTERM (its status in /proc lists it as caught).
    auto catches = [&] {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        // The mask is hexadecimal, with signal n at bit n - 1: SIGTERM is 15, so bit 14, or
        // 0x4000.
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("SigCgt:")) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
        // No such line could be read, which counts as not caught yet. The suffix keeps both
        // returns of one type, as the lambda's deduced result needs.
        return 0ull;
    };
    int status = 0;
    bool ended = false;
    while (!catches() && !(ended = ::waitpid(pid, &status, WNOHANG) == pid)) std::this_thread::yield();
    // If the wait loop has already collected the child, its id is no longer ours to signal or wait
    // for, so the test stops here.
    ASSERT_FALSE(ended) << "the game ended before it caught SIGTERM";
    ::kill(pid, SIGTERM);
    // Blocks until the child is gone, so the log read next is complete. Left alone, the run would
    // last 100000 seconds.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    std::ifstream log(out);
    const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("Stopped by signal 15"), std::string::npos) << output;
}

// Start-up is timed to the main menu's first drawn frame: Boot's first frame asks for the menu,
// whose first frame is the run's second.
TEST(CommandLine, QuitAfterFirstFrameStopsOnceThatSceneHasDrawnAFrame) {
    testing_support::TestWorld tw;
    // The long time limit means that a prompt end can only come from the option under test.
    const std::string run = "--headless --seconds 100000 --data-dir " + tw.DataDir() + " --quit-after-first-frame ";
    std::string output;
    EXPECT_EQ(RunGame(run + "MainMenu", output), 0) << output;
    EXPECT_NE(output.find("Scene 'MainMenu' first drawn in frame 2; quitting"), std::string::npos) << output;
    output.clear();
    EXPECT_EQ(RunGame(run + "Nowhere", output), 2) << output;
    EXPECT_NE(output.find("--quit-after-first-frame: no scene 'Nowhere' in the build list"), std::string::npos)
        << output;
}

// Runs the executable itself, to show that a refusal by the parser becomes the process's exit
// status. The message is discarded, as only the status counts here.
TEST(CommandLine, TheGameExitsWithStatusTwoOnABadOption) {
    std::string cmd = std::string(FRUITSLICE_EXE) + " --headless --fps nope 2>/dev/null";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}
