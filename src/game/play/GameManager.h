#pragma once
// The play controller of the classic and level scenes: score and best score (the best in the store
// under the scene's name), lives and their icons, slice and explosion sounds, the screen shake of a
// bomb, floating texts, the end of a game, restart and continue.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace engine {
class AudioClip;
class AudioSource;
class Image;
class Text;
class UiRect;
}  // namespace engine

namespace game {

class AnimateUi;

class GameManager : public engine::Component {
  public:
    // The controller of the loaded scene.
    static inline engine::Ref<GameManager> instance;

    // Per listed scene: [0] the current score of this game, [1] the best score.
    std::map<std::string, std::array<int32_t, 2>> scores;
    int32_t lifePoint = 0;
    std::vector<engine::Ref<engine::Image>> lifePoints;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> highscoreText;
    std::shared_ptr<const engine::Template> floatingPoints;
    engine::Ref<engine::Entity> gameOverPanel;
    engine::Ref<engine::Entity> winPanel;
    engine::Ref<engine::Text> gameOverPanelScoreText;
    engine::Ref<engine::Text> gameOverPanelHighScoreText;
    std::vector<std::shared_ptr<engine::AudioClip>> sliceSounds;
    std::vector<std::shared_ptr<engine::AudioClip>> soundExplode;
    // The slide animation Continue plays before play resumes (an AnimateUi).
    engine::Ref<AnimateUi> animateUi;

    // The 39 scenes whose best scores the controller keeps, in order.
    static const std::vector<std::string>& SceneNames();

    void Awake() override;
    void Start() override;

    // A copy of `floatingPoints` at `pos` showing `mess`.
    void CreateScoreVisualisation(const engine::Vec3& pos, const std::string& mess);
    void IncreaseScore(int32_t points);
    int32_t CurrentScore() const;
    // Adds this game's score to the saved points, and a tenth of it to the saved xp.
    void BankScore() const;
    void LoseLP();
    void PlayRandomSliceSound();
    void Explode();
    void ScreenShake();

    // Bound actions.
    void NewGame();
    void RestartGame();
    void Continue();

    const std::string& CurSceneName() const { return curSceneName; }

  private:
    ENGINE_REFLECT_FRIEND(GameManager);

    void GetHighscore();
    void UpdateGameOverPanel();
    void Death();
    engine::Routine ContinueRoutine();
    // The table entry of `scene`, or nullptr (logged) when the scene is not one of the list.
    std::array<int32_t, 2>* Entry(const std::string& scene);
    const std::array<int32_t, 2>* Entry(const std::string& scene) const;

    std::string curSceneName;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> bombSFX;
    engine::Ref<engine::UiRect> canvasItemHolder;
    engine::Ref<engine::UiRect> canvasItemHolder2;
};

}  // namespace game
