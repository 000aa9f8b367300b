/*
 * Turns menu button presses into scene loads. One table pairs action names with member functions,
 * and registration walks it to bind them. Each bound function except the quitting one picks a
 * build index or a scene name and passes it to the matching Load overload, which sets the time
 * scale and then asks the world for the scene. Level actions compute their index from chapter and
 * level, so the build list must keep the levels in that order.
 */
#include "game/presentation/MainMenu.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace game {

namespace {
// The pointer type fixes the shape of an action: a MainMenu member with no parameters and no
// result.
struct NamedAction {
    const char* name;
    void (MainMenu::*action)();
};

// Buttons reach an action by the text in the first column, so changing a name here breaks the
// links that use it. A new action needs a row here as well as its member function.
constexpr NamedAction kActions[] = {
    {"PlayGame", &MainMenu::PlayGame},
    {"Minuteur", &MainMenu::Minuteur},
    {"Missions", &MainMenu::Missions},
    {"IntroStory", &MainMenu::IntroStory},
    {"Level1", &MainMenu::Level1},
    {"Level2", &MainMenu::Level2},
    {"Level3", &MainMenu::Level3},
    {"Level4", &MainMenu::Level4},
    {"Level5", &MainMenu::Level5},
    {"Level6", &MainMenu::Level6},
    {"Level7", &MainMenu::Level7},
    {"Level8", &MainMenu::Level8},
    {"Level9", &MainMenu::Level9},
    {"Level10", &MainMenu::Level10},
    {"Level11", &MainMenu::Level11},
    {"Level12", &MainMenu::Level12},
    {"Level2_1", &MainMenu::Level2_1},
    {"Level2_2", &MainMenu::Level2_2},
    {"Level2_3", &MainMenu::Level2_3},
    {"Level2_4", &MainMenu::Level2_4},
    {"Level2_5", &MainMenu::Level2_5},
    {"Level2_6", &MainMenu::Level2_6},
    {"Level2_7", &MainMenu::Level2_7},
    {"Level2_8", &MainMenu::Level2_8},
    {"Level2_9", &MainMenu::Level2_9},
    {"Level2_10", &MainMenu::Level2_10},
    {"Level2_11", &MainMenu::Level2_11},
    {"Level2_12", &MainMenu::Level2_12},
    {"Level3_1", &MainMenu::Level3_1},
    {"Level3_2", &MainMenu::Level3_2},
    {"Level3_3", &MainMenu::Level3_3},
    {"Level3_4", &MainMenu::Level3_4},
    {"Level3_5", &MainMenu::Level3_5},
    {"Level3_6", &MainMenu::Level3_6},
    {"Level3_7", &MainMenu::Level3_7},
    {"Level3_8", &MainMenu::Level3_8},
    {"Level3_9", &MainMenu::Level3_9},
    {"Level3_10", &MainMenu::Level3_10},
    {"Level3_11", &MainMenu::Level3_11},
    {"Level3_12", &MainMenu::Level3_12},
    {"GoToSettingsMenu", &MainMenu::GoToSettingsMenu},
    {"GoToMainMenu", &MainMenu::GoToMainMenu},
    {"QuitGame", &MainMenu::QuitGame},
};
}  // namespace

ENGINE_REGISTER_COMPONENT(MainMenu) {
    for (const NamedAction& a : kActions) t.Action(a.name, a.action);
}

// Takes a position in the build list, so reordering the scenes changes what a button opens.
void MainMenu::Load(int buildIndex) {
    engine::Time::SetTimeScale(1);
    GetWorld().LoadScene(buildIndex);
}

// Takes a scene name instead, so these links survive a reordering of the build list but not a
// renamed scene.
void MainMenu::Load(std::string_view sceneName) {
    engine::Time::SetTimeScale(1);
    GetWorld().LoadScene(sceneName);
}

// The four actions from here use fixed indices 1 to 4, just below the first level's index.
void MainMenu::PlayGame() {
    Load(kPlayScene);
}
void MainMenu::Minuteur() {
    Load(kTimerScene);
}
void MainMenu::Missions() {
    Load(kMissionScene);
}
void MainMenu::IntroStory() {
    Load(kIntroStoryScene);
}

// Chapter 1 fills indices 5 to 16: level 1 gives 4 + 12 * 0 + 1 = 5.
void MainMenu::Level1() {
    Load(LevelSceneIndex(1, 1));
}
void MainMenu::Level2() {
    Load(LevelSceneIndex(1, 2));
}
void MainMenu::Level3() {
    Load(LevelSceneIndex(1, 3));
}
void MainMenu::Level4() {
    Load(LevelSceneIndex(1, 4));
}
void MainMenu::Level5() {
    Load(LevelSceneIndex(1, 5));
}
void MainMenu::Level6() {
    Load(LevelSceneIndex(1, 6));
}
void MainMenu::Level7() {
    Load(LevelSceneIndex(1, 7));
}
void MainMenu::Level8() {
    Load(LevelSceneIndex(1, 8));
}
void MainMenu::Level9() {
    Load(LevelSceneIndex(1, 9));
}
void MainMenu::Level10() {
    Load(LevelSceneIndex(1, 10));
}
void MainMenu::Level11() {
    Load(LevelSceneIndex(1, 11));
}
void MainMenu::Level12() {
    Load(LevelSceneIndex(1, 12));
}

// Chapter 2 follows at 17 to 28: level 1 gives 4 + 12 * 1 + 1 = 17.
void MainMenu::Level2_1() {
    Load(LevelSceneIndex(2, 1));
}
void MainMenu::Level2_2() {
    Load(LevelSceneIndex(2, 2));
}
void MainMenu::Level2_3() {
    Load(LevelSceneIndex(2, 3));
}
void MainMenu::Level2_4() {
    Load(LevelSceneIndex(2, 4));
}
void MainMenu::Level2_5() {
    Load(LevelSceneIndex(2, 5));
}
void MainMenu::Level2_6() {
    Load(LevelSceneIndex(2, 6));
}
void MainMenu::Level2_7() {
    Load(LevelSceneIndex(2, 7));
}
void MainMenu::Level2_8() {
    Load(LevelSceneIndex(2, 8));
}
void MainMenu::Level2_9() {
    Load(LevelSceneIndex(2, 9));
}
void MainMenu::Level2_10() {
    Load(LevelSceneIndex(2, 10));
}
void MainMenu::Level2_11() {
    Load(LevelSceneIndex(2, 11));
}
void MainMenu::Level2_12() {
    Load(LevelSceneIndex(2, 12));
}

// Chapter 3 takes 29 to 40: level 1 gives 4 + 12 * 2 + 1 = 29.
void MainMenu::Level3_1() {
    Load(LevelSceneIndex(3, 1));
}
void MainMenu::Level3_2() {
    Load(LevelSceneIndex(3, 2));
}
void MainMenu::Level3_3() {
    Load(LevelSceneIndex(3, 3));
}
void MainMenu::Level3_4() {
    Load(LevelSceneIndex(3, 4));
}
void MainMenu::Level3_5() {
    Load(LevelSceneIndex(3, 5));
}
void MainMenu::Level3_6() {
    Load(LevelSceneIndex(3, 6));
}
void MainMenu::Level3_7() {
    Load(LevelSceneIndex(3, 7));
}
void MainMenu::Level3_8() {
    Load(LevelSceneIndex(3, 8));
}
void MainMenu::Level3_9() {
    Load(LevelSceneIndex(3, 9));
}
void MainMenu::Level3_10() {
    Load(LevelSceneIndex(3, 10));
}
void MainMenu::Level3_11() {
    Load(LevelSceneIndex(3, 11));
}
void MainMenu::Level3_12() {
    Load(LevelSceneIndex(3, 12));
}

// A string literal converts to string_view and not to int, so this call picks the overload that
// loads by name.
void MainMenu::GoToSettingsMenu() {
    Load("SettingsMenu");
}
void MainMenu::GoToMainMenu() {
    Load("MainMenu");
}

// Does not go through Load, as no scene is entered.
void MainMenu::QuitGame() {
    engine::Application::Quit();
}

}  // namespace game
