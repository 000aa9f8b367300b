/*
 * Drives the menu, the wait timer and the page button in small scenes built in code, checking
 * which scene becomes active, in which frame, and what happens to the time scale. SetScenes fills
 * the build list and loads its first entry; a test then calls an action by name or lets a
 * component run, steps the world and reads the active scene. LoadSceneNow switches within the
 * call, while a load asked for by a menu action shows only after a step, so the order of checks
 * and steps matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/scene/Registry.h"
#include "game/presentation/MainMenu.h"
#include "support/SceneFields.h"
#include "game/presentation/VelmoraInfos.h"
#include "game/presentation/Wait.h"
#include "support/TestWorld.h"

using namespace engine;
using game::MainMenu;
using game::VelmoraInfos;
using game::Wait;
using testing_support::TestWorld;

namespace {

// A quarter is exact in binary, so frame times add up without rounding: 48 frames are exactly 12
// s.
constexpr float kFrame = 0.25f;

// `count` numbered scenes, then the named ones; every scene has a menu, the first one also runs
// `extra` when it is built.
void SetScenes(TestWorld& tw, int count, std::vector<std::string> named,
               std::function<void(World&)> extra = {}) {
    std::vector<SceneEntry> list;
    // Inserting at position i keeps the numbered scenes in order ahead of the named ones, so the
    // build index equals the scene number. A count of 2 with {"A"} gives Scene0, Scene1, A.
    for (int i = 0; i < count; ++i) named.insert(named.begin() + i, "Scene" + std::to_string(i));
    for (size_t i = 0; i < named.size(); ++i)
        list.push_back({named[i], std::make_shared<CodeScene>([i, extra](World& w) {
                            // The builder captures i and extra by value because it runs after this
                            // loop has ended, once for each load of its scene.
                            w.CreateEntity("Menu").AddComponent<MainMenu>();
                            if (i == 0 && extra) extra(w);
                        })});
    tw->SetBuildList(list);
    tw->LoadSceneNow(0);
}

// Finds the menu of the scene active now, so it has to be asked for again after a load. The scene
// must have a menu, since the result is dereferenced unchecked.
MainMenu& Menu(TestWorld& tw) {
    return *tw->FindObjectOfType<MainMenu>();
}

}  // namespace

TEST(MainMenu, EveryActionLoadsItsSceneWithTimeRunning) {
    TestWorld tw{{}, 1234, kFrame};
    // The highest numbered target is chapter 3, level 12: 4 + 12 * 2 + 12 = 40, so Scene0 to
    // Scene40 are needed.
    SetScenes(tw, 41, {"SettingsMenu", "MainMenu"});
    std::vector<std::pair<std::string, std::string>> cases = {
        {"PlayGame", "Scene1"},      {"Minuteur", "Scene2"},
        {"Missions", "Scene3"},      {"IntroStory", "Scene4"},
        {"Level12", "Scene16"},      {"Level2_1", "Scene17"},
        {"Level3_12", "Scene40"},    {"GoToSettingsMenu", "SettingsMenu"},
        {"GoToMainMenu", "MainMenu"}};
    for (int chapter = 1; chapter <= 3; ++chapter)
        for (int level = 1; level <= 12; ++level) {
            // Chapter 1 has no chapter prefix: level 12 is "Level12" and gives Scene16, while
            // chapter 2, level 1 is "Level2_1" and gives Scene17. The fixed entries above pin the
            // same formula at its edges.
            std::string name = chapter == 1 ? "Level" + std::to_string(level)
                                            : "Level" + std::to_string(chapter) + "_" + std::to_string(level);
            cases.push_back({name, "Scene" + std::to_string(4 + 12 * (chapter - 1) + level)});
        }
    for (const auto& [action, scene] : cases) {
        SCOPED_TRACE(action);
        // Each case starts again from Scene0, so the scene reached by the previous case cannot
        // pass for this one's result.
        tw->LoadSceneNow(0);
        Time::SetTimeScale(0);  // pressed on a frozen panel
        ASSERT_TRUE(Registry::CallAction(Menu(tw), action));
        EXPECT_EQ(Time::TimeScale(), 1);
        EXPECT_EQ(tw->ActiveSceneName(), "Scene0") << "the load waits for the end of the frame";
        tw.Step();
        EXPECT_EQ(tw->ActiveSceneName(), scene);
    }
    EXPECT_EQ(tw.ErrorCount(), 0);
}

TEST(MainMenu, MissingSceneIsLoggedAndTheSceneKept) {
    TestWorld tw{{}, 1234, kFrame};
    SetScenes(tw, 2, {});
    // With two numbered scenes there is no Scene2 for the first action, and no named scene for the
    // second.
    for (const char* action : {"Minuteur", "GoToSettingsMenu"}) {
        SCOPED_TRACE(action);
        // Cleared for each action, so the count of one error below belongs to this action alone.
        tw.ClearLogs();
        Time::SetTimeScale(0);
        Registry::CallAction(Menu(tw), action);
        tw.Step();
        EXPECT_EQ(tw->ActiveSceneName(), "Scene0");
        EXPECT_EQ(Time::TimeScale(), 1) << "set before the load was tried";
        EXPECT_EQ(tw.ErrorCount(), 1);
    }
}

TEST(MainMenu, QuitLeavesTheTimeScaleAlone) {
    TestWorld tw{{}, 1234, kFrame};
    SetScenes(tw, 1, {});
    // Starts from 0 so that an action setting the scale to 1, as the loading ones do, would be
    // noticed.
    Time::SetTimeScale(0);
    Registry::CallAction(Menu(tw), "QuitGame");
    EXPECT_TRUE(tw->QuitRequested());
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_FALSE(tw->HasPendingLoad());
}

TEST(Wait, LoadsThePlaySceneAfterItsWaitOnScaledTime) {
    TestWorld tw{{}, 1234, kFrame};
    Time::SetTimeScale(0);
    SetScenes(tw, 2, {}, [](World& w) { w.CreateEntity("Timer").AddComponent<Wait>(); });
    // These are 10 s of real time. If they counted, the wait would be over well before the check
    // at 11.75 s of scaled time below.
    tw.Step(40);  // frozen: the wait does not advance
    EXPECT_EQ(tw->ActiveSceneIndex(), 0);
    Time::SetTimeScale(1);
    // Stops after 47 frames, at 11.75 s; the next step reaches 12 s and loads the scene within
    // that same step.
    tw.StepSeconds(12 - kFrame);
    EXPECT_EQ(tw->ActiveSceneIndex(), 0);
    tw.Step();
    EXPECT_EQ(tw->ActiveSceneIndex(), 1);
}

TEST(Wait, NeverLoadsWhenItsSceneIsLeftFirst) {
    TestWorld tw{{}, 1234, kFrame};
    SetScenes(tw, 3, {}, [](World& w) {
        testing_support::SetFields(w.CreateEntity("Timer").AddComponent<Wait>(), R"({"waitTime": 1})");
    });
    // Half of the 1 s wait has passed when the other scene is asked for. The 20 frames after it
    // are 5 s, enough for a surviving timer to load Scene1.
    tw.Step(2);
    tw->LoadScene(2);
    tw.Step(20);
    EXPECT_EQ(tw->ActiveSceneIndex(), 2);
}

TEST(VelmoraInfos, OpensOnlyWebAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://www.example.com/studio", true},
        {"http://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},
        {"", false},
    };
    for (const auto& [address, opened] : cases) {
        SCOPED_TRACE(address);
        TestWorld tw{{}, 1234, kFrame};
        VelmoraInfos* button = nullptr;
        tw.LoadCodeScene("Credits", [&](World& w) {
            button = &w.CreateEntity("Studio").AddComponent<VelmoraInfos>();
            // Building the JSON as an object and dumping it quotes and escapes the address.
            testing_support::SetFields(*button, Json{{"pageAddress", address}}.dump());
        });
        Time::SetTimeScale(0);
        Registry::CallAction(*button, "Facebook");
        EXPECT_EQ(Application::OpenedUrls().size(), opened ? 1u : 0u);
        // A refused address must leave exactly one error in the log.
        EXPECT_EQ(tw.ErrorCount(), opened ? 0 : 1);
        EXPECT_EQ(Time::TimeScale(), 0);
        EXPECT_FALSE(tw->QuitRequested());
    }
}
