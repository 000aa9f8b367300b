/*
 * Checks that failures stay where they happen. In the world, a component throws from its callbacks
 * while a neighbour on the same entity counts its own updates, and the log must hold every
 * message. On the command line, bad values must be refused with a message naming the option. The
 * last test runs the real program to see that refusal as an exit status.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
// Throws from Start and from its first Update, and works normally afterwards.
struct Thrower : Component {
    int updates = 0;
    void Start() override { throw std::runtime_error("start failed"); }
    void Update() override {
        // Counted before the throw, so the failing frame is included in the total.
        ++updates;
        if (updates == 1) throw std::runtime_error("update failed");
    }
};
// Added after Thrower on the same entity, so a throw that broke off the pass over the components
// would show in its count.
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
    // 0.1 s is about 6 frames, well within the 10 stepped below.
    thrower->Invoke("Later", 0.1f, [&] {
        ++fired;
        throw std::runtime_error("delayed call failed");
    });
    tw.Step(10);
    // Ten updates in ten frames: neither the failed Start nor the failed first Update takes the
    // component out of later frames.
    EXPECT_EQ(thrower->updates, 10);
    EXPECT_EQ(neighbour->updates, 10);
    // The call throws after counting, and a failed delayed call must not be tried again.
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(tw.LoggedContaining("start failed", LogLevel::Error));
    EXPECT_TRUE(tw.LoggedContaining("update failed", LogLevel::Error));
    EXPECT_TRUE(tw.LoggedContaining("delayed call failed", LogLevel::Error));
}

TEST(CommandLine, BadOptionsAreRefusedWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message is only part of the expected text, so the rest of the wording may change
    // freely.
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
                                           {{"--scene", "1e0"}, "--scene needs a scene name"}}) {
        // Fresh options for each case, so nothing parsed in one can reach the next.
        Options o;
        bool help = false;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, o, help, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    Options o;
    bool help = false;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--headless", "--frames", "5", "--seed", "3", "--scene", "Classique"}, o, help, error));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.frames, 5);
    EXPECT_EQ(*o.seed, 3u);
    EXPECT_EQ(o.scene, "Classique");
}

TEST(CommandLine, TheGameExitsWithStatusTwoOnABadOption) {
    std::string cmd = std::string(FRUITSLICE_EXE) + " --headless --fps nope 2>/dev/null";
    // The shell passes on the exit status of the game, packed in a wait status that the macros
    // below take apart.
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}
