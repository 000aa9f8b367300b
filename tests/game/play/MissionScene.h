#pragma once
// A small mission scene built in code: the swipe line, the miss zone, the mission controller with
// its labels, life icons and panel, the combo counter and its badge, and the mission fruit.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/play/ComboCounter.h"
#include "game/play/MissionScriptController.h"
#include "game/play/PlayScene.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace play_test {

struct MissionScene {
    PlayScene parts;  // the half, splash and floating-text templates
    std::shared_ptr<engine::CodeTemplate> fruit;

    engine::Ref<game::MissionScriptController> mission;
    engine::Ref<game::ComboCounter> combo;
    engine::Ref<engine::Entity> line, loose, gameOver, badge;
    engine::Ref<engine::Text> score, best, goScore, goMoney, bonus;
    std::vector<engine::Ref<engine::Image>> hearts;

    MissionScene();
    void Build(engine::World& w);
};

}  // namespace play_test
