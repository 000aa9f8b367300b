#pragma once
// The mission scene's controller: every cut scores 1, the best score of the scene is kept under
// its name ("Level1", "Timer" or "Niveau1"), misses cost lives once the game has begun
// (NewGame), and the last life lost freezes time, shows the game-over panel and credits half the
// score to the second coin balance.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace engine {
class AudioClip;
class AudioSource;
class Image;
class Text;
}  // namespace engine

namespace game {

class MissionScriptController : public engine::Component {
  public:
    // The controller of the loaded mission scene.
    static inline engine::Ref<MissionScriptController> instance;

    // The scenes that keep a score, in order.
    static const std::array<std::string, 3>& SceneNames();

    // Per listed scene: [0] the current score, [1] the best score.
    std::map<std::string, std::array<int32_t, 2>> scores;
    std::vector<engine::Ref<engine::Image>> lifePoints;  // icon i goes off when the lives drop to i
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> highscoreText;
    std::shared_ptr<const engine::Template> floatingPoints;
    engine::Ref<engine::Entity> gameOverPanel;
    engine::Ref<engine::Text> gameOverPanelScoreText;
    engine::Ref<engine::Text> gameOverPanelMoneyText;
    std::vector<std::shared_ptr<engine::AudioClip>> sliceSounds;

    void Awake() override;
    void Start() override;

    void PlayRandomSliceSound();
    // A copy of `floatingPoints` at `pos` showing `mess`.
    void CreateScoreVisualisation(const engine::Vec3& pos, const std::string& mess);
    void IncreaseScore(int32_t points);
    void LoseLP();

    // Bound actions.
    void NewGame();
    void RestartGame();
    void releaseAnimation();

    int32_t LifePoint() const { return lifePoint; }
    // The current score of the scene (0 when the scene keeps no score).
    int32_t CurrentScore() const;
    const std::string& CurSceneName() const { return curSceneName; }

  private:
    ENGINE_REFLECT_FRIEND(MissionScriptController);

    void GetHighscore();
    void UpdateGameOverPanel();
    void Death();
    std::array<int32_t, 2>* Entry(const std::string& scene, bool logMissing);

    std::string curSceneName;
    int32_t lifePoint = 0;  // no lives until NewGame
    engine::Ref<engine::Text> bonusScoreTxt;
    engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace game
