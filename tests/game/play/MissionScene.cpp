/*
 * Assembles the mission scene for the tests. The constructor prepares the fruit template, and
 * Build then creates the objects in a world and connects the controller to its labels, icons and
 * panel. Build can run again when the scene is reloaded, and it then points the same references at
 * the new objects.
 */
#include "game/play/MissionScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/FruitScriptNiveau1.h"
#include "support/SceneFields.h"

using namespace engine;

namespace play_test {

MissionScene::MissionScene() {
    fruit = std::make_shared<CodeTemplate>("MissionFruit", [this](World& w, Entity* parent) -> Entity& {
        auto& e = w.CreateEntity("MissionFruit", parent);
        // Fruits stay where a test puts them; a miss is reported by the test, not by a real fall.
        e.AddComponent<RigidBody>().gravityScale = 0;
        e.AddComponent<CircleCollider>().radius = 0.5f;
        auto& f = e.AddComponent<game::FruitScriptNiveau1>();
        f.cut1 = parts.halfA;
        f.cut2 = parts.halfB;
        f.splashGoyage = parts.splash;
        return e;
    });
}

void MissionScene::Build(World& w) {
    auto& l = w.CreateEntity("Line");
    l.SetTag("Line");
    line = &l;
    auto& miss = w.CreateEntity("FruitLooseCollider");
    // With a height of 2 around y -9, the zone spans y -10 to -8, and x -20 to 20.
    miss.GetTransform().SetLocalPosition({0, -9, 0});
    auto& box = miss.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {40, 2};
    loose = &miss;

    auto& canvas = w.CreateEntity("Canvas");
    auto label = [&](const std::string& name, Entity& parent) {
        return Ref<Text>(&w.CreateEntity(name, &parent).AddComponent<Text>());
    };
    score = label("Score", canvas);
    best = label("Best", canvas);
    // Build may run again on a reload; without this the new icons would be added behind references
    // to the old ones.
    hearts.clear();
    for (int i = 0; i < 3; ++i)
        hearts.push_back(&w.CreateEntity("Heart" + std::to_string(i), &canvas).AddComponent<Image>());
    // Created active, unlike the badge below; the tests expect it to be hidden once the first
    // frame has run.
    auto& panel = w.CreateEntity("GameOverPanel", &canvas);
    gameOver = &panel;
    goScore = label("Score", panel);
    goMoney = label("Money", panel);
    // The name Bonus and its parents Canvas and GameOverPanel form the path used at the end of
    // this function, so they have to change together with it.
    bonus = label("Bonus", panel);
    auto& b = w.CreateEntity("ComboBadge", &canvas);
    b.SetActive(false);
    badge = &b;

    auto& counter = w.CreateEntity("ComboCounter").AddComponent<game::ComboCounter>();
    counter.startCounter1 = badge;
    combo = &counter;

    auto& holder = w.CreateEntity("MissionScriptController");
    holder.AddComponent<AudioSource>();
    auto& m = holder.AddComponent<game::MissionScriptController>();
    m.lifePoints = hearts;
    m.scoreText = score;
    m.highscoreText = best;
    m.floatingPoints = parts.floating;
    m.gameOverPanel = gameOver;
    m.gameOverPanelScoreText = goScore;
    m.gameOverPanelMoneyText = goMoney;
    auto clip = std::make_shared<AudioClip>();
    clip->name = "slice";
    clip->length = 0.2f;
    m.sliceSounds = {clip};
    mission = &m;
    // The bonus label is a private designer field: set it as a scene file would.
    testing_support::SetFields(m, R"({"bonusScoreTxt": "#Canvas/GameOverPanel/Bonus:Text"})");
}

}  // namespace play_test
