#pragma once
// A small play scene built in code: camera with its shake, the swipe line, the miss zone, the play
// controller with labels, life icons and panels, and the fruit, half, splash, floating-text and
// bomb templates.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/play/GameManager.h"

namespace engine {
class Text;
class Image;
class Collider;
}  // namespace engine

namespace play_test {

struct PlayScene {
    // Settings, before Build.
    int editorLives = 0;
    float comboTimer = -1;  // < 0: no ClassicComboCounter
    bool withCamera = true;

    // Templates.
    std::shared_ptr<engine::CodeTemplate> halfA, halfB, splash, floating, fruit, bomb, bombFx;
    float halfMass = 0.5f;

    // What the scene holds.
    engine::Ref<game::GameManager> gm;
    engine::Ref<engine::Entity> camera, line, loose, gameOver;
    engine::Ref<engine::Text> score, best, goScore, goBest;
    std::vector<engine::Ref<engine::Image>> hearts;

    PlayScene();
    void Build(engine::World& w);

    // A fruit or bomb made in the scene (woken at once).
    engine::Entity& Spawn(engine::World& w, const engine::Template& tpl, const engine::Vec3& at);
    // The first collider of an entity.
    static engine::Collider& ColliderOf(engine::Entity& e);
    // Live entities with this name.
    static std::vector<engine::Entity*> Named(engine::World& w, const std::string& name);
};

}  // namespace play_test
