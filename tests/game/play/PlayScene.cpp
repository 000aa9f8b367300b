/*
 * Builds a small play scene in code for tests. The constructor prepares the templates, Build
 * creates the fixed entities and wires the game manager to its labels, icons, sounds and panels,
 * and Spawn then adds fruits or bombs to the same world. The template builders hold a pointer to
 * this PlayScene and read its fields when an object is made, so it must stay at the same address
 * and outlive their use. The settings read by Build must be set before that call.
 */
#include "game/play/PlayScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/Bomb.h"
#include "game/play/CameraShake.h"
#include "game/play/ClassicComboCounter.h"
#include "game/play/FloatingTextHandler.h"
#include "game/play/FruitScript.h"
#include "game/play/LineCreator.h"
#include "game/play/SplashEffect.h"
#include "support/SceneFields.h"

using namespace engine;

namespace play_test {

namespace {
// The name and the fill function are captured by value because the template is used long after
// this call returns. Every instantiation runs fill again on a new entity.
std::shared_ptr<CodeTemplate> Make(const std::string& name, std::function<void(Entity&)> fill) {
    return std::make_shared<CodeTemplate>(name, [name, fill](World& w, Entity* parent) -> Entity& {
        auto& e = w.CreateEntity(name, parent);
        fill(e);
        return e;
    });
}
std::shared_ptr<AudioClip> Clip(const std::string& name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = 0.2f;
    return c;
}
}  // namespace

PlayScene::PlayScene() {
    // The halves carry a trigger circle so that their bodies have inertia to spin with.
    auto half = [this](Entity& e) {
        // halfMass is read when a half is made, not here, so a test can still change it after
        // construction.
        e.AddComponent<RigidBody>().mass = halfMass;
        e.AddComponent<CircleCollider>().isTrigger = true;
    };
    halfA = Make("HalfA", half);
    halfB = Make("HalfB", [half](Entity& e) {
        half(e);
        // HalfB is HalfA plus a 30 degree turn, so the two halves start with different rotations.
        e.GetTransform().SetLocalRotation(RotationZ(30));
    });
    splash = Make("Splash", [](Entity& e) {
        e.AddComponent<SpriteRenderer>();
        e.AddComponent<game::SplashEffect>();
    });
    floating = Make("Floating", [](Entity& e) {
        e.AddComponent<game::FloatingTextHandler>();
        auto& child = e.GetWorld().CreateEntity("Label", &e);
        // The TextMesh sits on a child, not on the entity that carries the handler.
        child.AddComponent<TextMesh>().text = "template";
    });
    fruit = Make("Fruit", [this](Entity& e) {
        auto& body = e.AddComponent<RigidBody>();
        body.gravityScale = 0;
        e.AddComponent<CircleCollider>().radius = 0.5f;
        auto& f = e.AddComponent<game::FruitScript>();
        f.cut1 = halfA;
        f.cut2 = halfB;
        f.splashGoyage = splash;
    });
    // An empty entity is enough: its name lets Named find it once it has been made.
    bombFx = Make("BombFx", [](Entity&) {});
    bomb = Make("Bomb", [this](Entity& e) {
        e.SetTag("Bomb");
        e.AddComponent<RigidBody>().gravityScale = 0;
        e.AddComponent<CircleCollider>().isTrigger = true;
        e.AddComponent<game::Bomb>().bombVFX = bombFx;
    });
}

void PlayScene::Build(World& w) {
    // Without a camera entity the camera field is left unassigned and no CameraShake exists.
    if (withCamera) {
        auto& cam = w.CreateEntity("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetLocalPosition({0, 0, -10});
        cam.AddComponent<Camera>();
        cam.AddComponent<game::CameraShake>();
        camera = &cam;
    }
    auto& l = w.CreateEntity("Line");
    l.SetTag("Line");
    l.AddComponent<LineRenderer>();
    l.AddComponent<game::LineCreator>();
    line = &l;

    auto& miss = w.CreateEntity("FruitLooseCollider");
    miss.GetTransform().SetLocalPosition({0, -9, 0});
    auto& missBox = miss.AddComponent<BoxCollider>();
    missBox.isTrigger = true;
    // Centred on y -9, the box spans x -20 to 20 and y -10 to -8.
    missBox.size = {40, 2};
    loose = &miss;

    auto& canvas = w.CreateEntity("Canvas");
    auto label = [&](const std::string& name, Entity* parent) {
        return Ref<Text>(&w.CreateEntity(name, parent).AddComponent<Text>());
    };
    score = label("Score", &canvas);
    best = label("Best", &canvas);
    // Clearing first makes a second Build replace the icons of the earlier one instead of adding
    // three more.
    hearts.clear();
    for (int i = 0; i < 3; ++i)
        hearts.push_back(&w.CreateEntity("Heart" + std::to_string(i), &canvas).AddComponent<Image>());
    auto& panel = w.CreateEntity("GameOverPanel", &canvas);
    gameOver = &panel;
    goScore = label("Score", &panel);
    goBest = label("Best", &panel);

    // Only a negative timer leaves the counter out; 0 still creates one.
    if (comboTimer >= 0) {
        auto& combo = w.CreateEntity("ComboCounter");
        auto& counter = combo.AddComponent<game::ClassicComboCounter>();
        // Designer field (private): set through the registry as a scene file would.
        engine::Json fields = {{"comboTimer", comboTimer}};
        testing_support::SetFields(counter, fields.dump());
    }

    auto& holder = w.CreateEntity("GameManager");
    holder.AddComponent<AudioSource>();
    auto& g = holder.AddComponent<game::GameManager>();
    g.lifePoint = editorLives;
    g.lifePoints = hearts;
    g.scoreText = score;
    g.highscoreText = best;
    g.floatingPoints = floating;
    g.gameOverPanel = gameOver;
    g.gameOverPanelScoreText = goScore;
    g.gameOverPanelHighScoreText = goBest;
    g.sliceSounds = {Clip("slice1"), Clip("slice2")};
    g.soundExplode = {Clip("boom1")};
    gm = &g;
}

Entity& PlayScene::Spawn(World& w, const Template& tpl, const Vec3& at) {
    return w.Instantiate(tpl, at);
}

Collider& PlayScene::ColliderOf(Entity& e) {
    // The entity must have a collider, since the pointer is dereferenced unchecked.
    return *e.GetComponent<Collider>();
}

// Entities already marked for destruction are skipped, though the world still lists them. The
// world owns the results, so don't keep the pointers once their entities may be destroyed.
std::vector<Entity*> PlayScene::Named(World& w, const std::string& name) {
    std::vector<Entity*> out;
    for (auto& e : w.Entities())
        if (e->Name() == name && !e->IsBeingDestroyed()) out.push_back(e.get());
    return out;
}

}  // namespace play_test
