#include "game/play/FruitScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/play/ClassicComboCounter.h"
#include "game/play/CutPieces.h"
#include "game/play/GameManager.h"
#include "game/play/LevelHooks.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

ENGINE_REGISTER_COMPONENT(FruitScript) {
    t.Field("cut1", &FruitScript::cut1);
    t.Field("cut2", &FruitScript::cut2);
    t.Field("splashGoyage", &FruitScript::splashGoyage);
    t.Field("collisionCount", &FruitScript::collisionCount);
}

void FruitScript::Start() {
    fruitLooserCollider = GetWorld().Find("FruitLooseCollider");
}

void FruitScript::OnCollisionEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag("Line") || collisionCount != 0) return;
    collisionCount = 1;
    Cut();
}

void FruitScript::Cut() {
    auto& world = GetWorld();
    GameManager* gm = GameManager::instance.Get();
    GameManager* found = world.FindObjectOfType<GameManager>();
    if (!gm || !found) {
        engine::Log::Error("fruit \"" + GetEntity().Name() + "\" was cut in a scene without a GameManager");
        world.Destroy(&GetEntity());
        return;
    }
    const Vec3 pos = GetTransform().Position();
    const std::string& where = GetEntity().Name();

    found->PlayRandomSliceSound();

    engine::Entity* halfA = nullptr;
    engine::Entity* halfB = nullptr;
    engine::Entity* splash = nullptr;
    if (cut1)
        halfA = &world.Instantiate(*cut1, pos);
    else
        engine::Log::Error("fruit \"" + where + "\" has no first half (cut1)");
    // The second half leaves two units to the left of the fruit, at depth 0.
    if (cut2)
        halfB = &world.InstantiateKeepRotation(*cut2, Vec3(pos.x - 2, pos.y, 0));
    else
        engine::Log::Error("fruit \"" + where + "\" has no second half (cut2)");
    gm->CreateScoreVisualisation(pos, "");
    if (splashGoyage)
        splash = &world.Instantiate(*splashGoyage, pos);
    else
        engine::Log::Error("fruit \"" + where + "\" has no splash (splashGoyage)");
    cut::ThrowHalf(halfA, Vec2(2, 2));
    cut::ThrowHalf(halfB, Vec2(-2, 2));

    int32_t points;
    if (LevelHooks::GoalKeeperPresent()) {
        points = LevelHooks::checkCombo(pos);
        if (LevelHooks::checkScoreAndScore) LevelHooks::checkScoreAndScore(gm->CurrentScore());
    } else {
        points = 1;
        if (world.ActiveSceneName() != "Classique")
            engine::Log::Error("the level's goal keeper (StarCounter) is missing from scene \"" +
                               world.ActiveSceneName() + "\"");
    }
    // In a scene with both counters the level's combo still runs, but the classic one scores.
    if (auto* combo = ClassicComboCounter::Instance.Get()) points = combo->CheckCombo(pos);
    gm->IncreaseScore(points);

    world.Destroy(&GetEntity());
    if (halfA) world.Destroy(halfA, 5.0f);
    if (halfB) world.Destroy(halfB, 5.0f);
    if (splash) world.Destroy(splash, 0.5f);
}

void FruitScript::OnTriggerEnter(engine::Collider& other) {
    if (!fruitLooserCollider || &other.Owner() != fruitLooserCollider.Get() || collisionCount != 0) return;
    collisionCount = 1;
    if (auto* gm = GameManager::instance.Get())
        gm->LoseLP();
    else
        engine::Log::Error("fruit \"" + GetEntity().Name() +
                           "\" was missed in a scene without a GameManager");
    GetWorld().Destroy(&GetEntity());
}

}  // namespace game
