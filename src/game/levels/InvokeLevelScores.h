#pragma once
// A score label that reads "xpScore" on its first frame. Its score table never holds an entry
// for its scene, so adding scores and the current score change nothing and read 0.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Registry.h"

namespace engine {
class Text;
}

namespace game {

class InvokeLevelScores : public engine::Component {
  public:
    engine::Ref<engine::Text> XpText;
    // Per scene: [0] current, [1] best.
    std::map<std::string, std::array<int32_t, 2>> scores;

    void Start() override;

    void Load();
    void AddXP();
    void AddScores();
    int32_t currentScore() const;

    int32_t XpScore() const { return xpScore; }

  private:
    std::string curSceneName;
    int32_t xpScore = 0;
};

}  // namespace game
