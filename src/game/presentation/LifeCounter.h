#pragma once
// A row of life icons: on its first frame `numberOfLives` copies of lifePrefab become its
// children; LoseLife lowers the count and removes the newest icon, and at 0 lives hides the
// score and logs "Game Over". Independent of the play controllers' own life icons.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/presentation/DesignerError.h"

namespace game {

class LifeCounter : public engine::Component {
  public:
    int numberOfLives = 0;
    std::shared_ptr<const engine::Template> lifePrefab;
    engine::Ref<engine::Entity> scoreText;
    std::vector<engine::Ref<engine::Entity>> lives;

    void Start() override;
    void LoseLife();

  private:
    DesignerError error_;
};

}  // namespace game
