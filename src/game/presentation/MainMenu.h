#pragma once
// Scene changes bound to menu buttons. Every action but QuitGame sets the time scale to 1 first,
// so that a scene entered from a frozen panel (pause, game over, level win) runs; the load itself
// takes effect at the end of the frame. Chapter 1's level actions carry no chapter number
// (Level2 is chapter 1, level 2; Level2_1 is chapter 2, level 1).
#include <string_view>

#include "engine/core/Component.h"

namespace game {

class MainMenu : public engine::Component {
  public:
    // Build indices the game relies on.
    static constexpr int kPlayScene = 1;
    static constexpr int kTimerScene = 2;
    static constexpr int kMissionScene = 3;
    static constexpr int kIntroStoryScene = 4;
    // Level n of chapter c (both from 1) is at 4 + 12 * (c - 1) + n: 5 to 40.
    static constexpr int LevelSceneIndex(int chapter, int level) { return 4 + 12 * (chapter - 1) + level; }

    void PlayGame();
    void Minuteur();
    void Missions();
    void IntroStory();

    void Level1();
    void Level2();
    void Level3();
    void Level4();
    void Level5();
    void Level6();
    void Level7();
    void Level8();
    void Level9();
    void Level10();
    void Level11();
    void Level12();

    void Level2_1();
    void Level2_2();
    void Level2_3();
    void Level2_4();
    void Level2_5();
    void Level2_6();
    void Level2_7();
    void Level2_8();
    void Level2_9();
    void Level2_10();
    void Level2_11();
    void Level2_12();

    void Level3_1();
    void Level3_2();
    void Level3_3();
    void Level3_4();
    void Level3_5();
    void Level3_6();
    void Level3_7();
    void Level3_8();
    void Level3_9();
    void Level3_10();
    void Level3_11();
    void Level3_12();

    void GoToSettingsMenu();
    void GoToMainMenu();
    // Quits after this frame; the time scale is left as it is.
    void QuitGame();

  private:
    void Load(int buildIndex);
    void Load(std::string_view sceneName);
};

}  // namespace game
