/*
 * Runs the engine's input through a headless test world, or through the whole app, and checks what
 * game code would see. Most tests write a small script to a temporary file, hand it over as
 * `inputFile` when the world is built, step the world, and then read the results. In the scripted
 * pointer and click tests a component records the input once per `Update` into a shared list, so
 * that list is cleared before the world is stepped. The others check the parser, the log and quit
 * request after a bad script, the exit status, and input fed by direct calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
struct FrameInput {
    double time;
    bool down, held, up, keyC;
    Vec2 pointer;
};
// Shared by the tests and filled by `Watcher`; it outlives each world, so a test that reads it has
// to clear it first.
std::vector<FrameInput> g_frames;

// Reads the input as the game's own code does, in Update.
struct Watcher : Component {
    void Update() override {
        // The values are matched to `FrameInput` by position, so the two orders must change
        // together.
        g_frames.push_back({Time::RealTime(), Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                            Input::GetMouseButtonUp(0), Input::GetKeyDown("c"), Input::MousePosition()});
    }
};

std::string WriteScript(const std::string& name, const std::string& text) {
    // The process id keeps test processes running at the same time apart; `name` keeps the scripts
    // of one process apart.
    auto path = std::filesystem::temp_directory_path() / ("fruitslice-input-" + std::to_string(::getpid()) + "-" + name);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a world opens it.
    std::ofstream(path) << text;
    return path.string();
}

Options WithInput(const std::string& file) {
    Options o;
    o.inputFile = file;
    return o;
}

// The first frame whose time has reached `t` (frames end at k/60 s).
const FrameInput& At(double t) {
    // The small tolerance absorbs rounding in the frame times: 0.1 s is frame 6 of 60, which may
    // come out slightly below 0.1.
    for (auto& f : g_frames)
        if (f.time >= t - 1e-6) return f;
    // A time past the end gives the last frame, so at least one frame must have been recorded.
    return g_frames.back();
}
}  // namespace

TEST(Input, ScriptedPointerEdgesHeldStateAndKeys) {
    // The key line stands last although its time is 0.3, so events need not be written in time
    // order. Blank lines and `#` lines are accepted too.
    std::string file = WriteScript("edges", R"(# a tap: down and up in the same frame
0.1 down 0.25 0.5
0.1 up

0.5 down 0.5 0.5
0.6 move 0.75 0.25
1.0 up
0.3 key C
)");
    g_frames.clear();
    TestWorld tw(WithInput(file));
    ASSERT_FALSE(tw->QuitRequested());
    tw->CreateEntity("Watcher").AddComponent<Watcher>();
    tw.StepSeconds(1.2);

    const FrameInput& tap = At(0.1);
    EXPECT_TRUE(tap.down && tap.up);
    EXPECT_FALSE(tap.held);
    // Script positions are fractions of a 1920x1080 screen: 0.25 * 1920 = 480 and 0.5 * 1080 =
    // 540.
    EXPECT_EQ(tap.pointer, Vec2(480, 540));
    int downs = 0, ups = 0, keys = 0;
    // Summing over the whole run shows that an edge is seen in one frame only: presses at 0.1 and
    // 0.5 give 2, not one for each frame held.
    for (auto& f : g_frames) downs += f.down, ups += f.up, keys += f.keyC;
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(keys, 1);
    EXPECT_TRUE(At(0.3).keyC);

    EXPECT_TRUE(At(0.5).down && At(0.5).held);
    EXPECT_TRUE(At(0.55).held && !At(0.55).down);
    EXPECT_EQ(At(0.6).pointer, Vec2(1440, 270));
    EXPECT_TRUE(At(0.9).held);
    EXPECT_TRUE(At(1.0).up && !At(1.0).held);
    EXPECT_FALSE(At(1.1).held || At(1.1).up);
    std::filesystem::remove(file);
}

TEST(Input, BadScriptsNameTheLineAndStopTheRun) {
    struct Case {
        std::string text;
        const char* says;
    };
    const std::string longName = "0 key C\n1 key " + std::string(100 * 1024, 'q') + "\n";
    for (const Case& c : {Case{"0.1 down 0.5 0.5\nsoon up\n", ":2: the time"},
                   Case{"1 down 0.5\n", ":1: 'down' needs X and Y"},
                   Case{"1 move 1.5 0\n", ":1: X and Y must be from 0 to 1"},
                   Case{"1 jump\n", "unknown event 'jump'"}, Case{"1 up now\n", "'up' takes nothing more"},
                   Case{"-1 up\n", ":1: the time"}, Case{"# fine\n2 key\n", ":2: 'key' needs one key name"},
                   Case{"3 click\n", "needs an entity path"},
                   Case{"0 key escape\n1 key NoSuchKey\n", ":2: no key has that name"},
                   Case{longName, ":2: no key has that name"}}) {
        SCOPED_TRACE(c.text);
        std::string file = WriteScript("bad", c.text);
        TestWorld tw(WithInput(file));
        // No step has run yet: a bad script asks to quit while the world is being built.
        EXPECT_TRUE(tw->QuitRequested());
        EXPECT_TRUE(tw.LoggedContaining(c.says, LogLevel::Error));
        EXPECT_TRUE(tw.LoggedContaining(file, LogLevel::Error));
        std::filesystem::remove(file);
    }
    // A file that can't be read, and endless ones, are refused naming the file.
    for (const char* file : {"/nonexistent/input.txt", "/dev/zero", "/dev/urandom"}) {
        SCOPED_TRACE(file);
        TestWorld refused(WithInput(file));
        EXPECT_TRUE(refused->QuitRequested());
        EXPECT_TRUE(refused.LoggedContaining(std::string("'") + file + "' couldn't be read", LogLevel::Error));
    }
}

TEST(Input, AScriptStartingWithAByteOrderMarkIsRead) {
    std::string error;
    // The literal is split because `\xBF0` would be read as one longer hex escape, swallowing the
    // 0 of `0.5`.
    auto script = ParseInputScript("\xEF\xBB\xBF" "0.5 key C\n1 up\n", "bom.txt", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->size(), 2u);
    EXPECT_EQ((*script)[0].time, 0.5);
}

TEST(Input, BadScriptMakesTheGameExitWithStatusTwo) {
    std::string file = WriteScript("exit", "1 wiggle\n");
    auto data = std::filesystem::temp_directory_path() / ("fruitslice-input-exit-data-" + std::to_string(::getpid()));
    std::vector<std::string> args = {"fruitslice", "--headless", "--frames",   "1",
                                     "--input",    file,         "--data-dir", data.string()};
    // These pointers lead into the strings of `args`, which therefore must stay alive and
    // unchanged until `RunApp` returns.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::vector<LogLine> lines;
    Log::SetCapture(&lines, true);
    int status = RunApp(static_cast<int>(argv.size()), argv.data());
    // Ends the capture while `lines` still exists.
    Log::SetCapture(nullptr);
    EXPECT_EQ(status, 2);
    std::filesystem::remove(file);
    std::filesystem::remove_all(data);
}

TEST(Input, ClickPressesOnTheEntityAndReleasesNextFrame) {
    std::string file = WriteScript("click", "0 click Canvas/Panel/Play Button\n0.2 click Canvas/Nowhere\n");
    g_frames.clear();
    {
        TestWorld tw(WithInput(file));
        // Set after the world exists: the interface module installs its own on start.
        Input::ScreenPositionOf = [](Entity& e) -> std::optional<Vec2> {
            if (e.Name() == "Play Button") return Vec2(100, 200);
            return std::nullopt;
        };
        Entity& canvas = tw->CreateEntity("Canvas");
        Entity& panel = tw->CreateEntity("Panel", &canvas);
        tw->CreateEntity("Play Button", &panel);
        tw->CreateEntity("Watcher").AddComponent<Watcher>();
        // 20 frames are a third of a second, enough to pass the second click at 0.2.
        tw.Step(20);
        ASSERT_GE(g_frames.size(), 2u);
        EXPECT_TRUE(g_frames[0].down && g_frames[0].held && !g_frames[0].up);
        EXPECT_EQ(g_frames[0].pointer, Vec2(100, 200));
        EXPECT_TRUE(g_frames[1].up && !g_frames[1].held);
        EXPECT_TRUE(tw.LoggedContaining("no entity 'Canvas/Nowhere' to click", LogLevel::Error));
    }
    // The hook is static and would otherwise outlast this test; the inner block has already
    // destroyed the world by now.
    Input::ScreenPositionOf = nullptr;
    std::filesystem::remove(file);
}

TEST(Input, FedEdgesLastOneFrameAndKeysAreCaseBlind) {
    TestWorld tw;
    Input::PointerDown({10, 20});
    Input::KeyDown("Escape");
    EXPECT_TRUE(Input::GetMouseButtonDown() && Input::GetMouseButton());
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    tw.Step();  // the input module clears the edges at the start of the frame
    EXPECT_FALSE(Input::GetMouseButtonDown());
    EXPECT_TRUE(Input::GetMouseButton());
    EXPECT_FALSE(Input::GetKeyDown("escape"));
    Input::SetTouches({{1, 2}, {3, 4}});
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::TouchPosition(1), Vec2(3, 4));
    // Only indices 0 and 1 exist; one past the end gives (0, 0).
    EXPECT_EQ(Input::TouchPosition(2), Vec2(0, 0));
    EXPECT_EQ(Input::Platform(), RuntimePlatform::Desktop);
    Input::SetPlatform(RuntimePlatform::Android);
    tw.Restart();  // a new run starts from nothing
    EXPECT_EQ(Input::Platform(), RuntimePlatform::Desktop);
    EXPECT_FALSE(Input::GetMouseButton());
    EXPECT_EQ(Input::TouchCount(), 0);
}
