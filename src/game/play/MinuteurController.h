#pragma once
// The timer mode's controller: the player picks a countdown of 30, 60 or 90 seconds, starts it and
// cuts fruit until the time is up. Every cut scores 1; one best score for all durations is kept
// under "Highscore". Also the pause window, the reset panel, the game over and the replay.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Registry.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class Entity;
class Text;
}  // namespace engine

namespace game {

class MinuteurController : public engine::Component {
  public:
    // The store key of the mode's best score.
    static constexpr const char* kHighscoreKey = "Highscore";
    // The build index of the mode's scene (the replay loads it).
    static constexpr int kSceneIndex = 2;

    // "mm:ss" of a time in seconds, truncated toward zero to whole seconds (90 -> "01:30").
    static std::string FormatTime(float seconds);

    float minuteurDebut = 30;  // chosen duration, seconds
    float minuteurActuel = 0;  // time left in the running game, seconds
    int32_t score = 0;
    int32_t highscore = 0;
    engine::Ref<engine::Text> minuteurText;
    engine::Ref<engine::Text> chronoText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> highscoreText;
    engine::Ref<engine::Entity> gameOverPanel;
    engine::Ref<engine::Text> gameOverPanelScoreText;
    engine::Ref<engine::Text> gameOverPanelHighScoreText;
    engine::Ref<engine::Button> ButtonReactionUp;
    engine::Ref<engine::Button> ButtonReactionDown;
    engine::Ref<engine::Entity> PanelMinuteurSetting;
    engine::Ref<engine::Entity> pauseMenuFenetrePanel;
    engine::Ref<engine::Text> pauseMenuFenetre;
    engine::Ref<engine::Entity> panelResetMenu;
    engine::Ref<engine::Text> resetHighScoreValue;
    std::vector<std::shared_ptr<engine::AudioClip>> sliceSounds;

    void Awake() override;
    void Start() override;

    // Bound actions of the duration panel.
    void IncreaseAndDisplay();
    void DecreaseAndDisplay();
    void IncreaseValue();
    void Decreasevalue();
    void PanelMinuteurDeactivated();
    void PanelMinuteurAccueil();

    // Called by the fruit.
    void IncreaseScore(int32_t points);
    void PlayRandomSliceSound();

    void UpdateGameOverPanel();
    // Bound actions of the pause window, the reset panel and the game-over panel.
    void PauseMenu();
    void activeResetPanel();
    void deactiveResetPanel();
    void ReprendreLeJeu();

  private:
    void DisplayNumber();
    void GetHighscore();
    engine::Routine TimerRoutine();

    engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace game
