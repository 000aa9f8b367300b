/*
 * Turns the first decisive contact of a fruit into either a cut or a miss. Both handlers share
 * collisionCount, so whichever comes first sets it and shuts out the other. A cut plays the sound,
 * splits the fruit, works out the points from the counters present, adds them to the score and
 * schedules the removals. A miss costs a life and destroys the fruit.
 */
#include "game/play/FruitScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/play/ClassicComboCounter.h"
#include "game/play/CutPieces.h"
#include "game/play/GameManager.h"
#include "game/play/LevelHooks.h"

namespace game {

using engine::Vec3;

ENGINE_REGISTER_COMPONENT(FruitScript) {
    t.Needs("RigidBody", "a launcher throws it by its 2D body");
    t.NeedsInTemplate("cut1", "RigidBody", "the cut throws each half by its 2D body");
    t.NeedsInTemplate("cut2", "RigidBody", "the cut throws each half by its 2D body");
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
    // Set before Cut, so another line contact or a touch of the loose zone before the fruit is
    // gone does nothing.
    collisionCount = 1;
    Cut();
}

void FruitScript::Cut() {
    auto& world = GetWorld();
    GameManager* gm = GameManager::instance.Get();
    GameManager* found = world.FindObjectOfType<GameManager>();
    // Without a GameManager the fruit is destroyed with no halves, sound or points.
    if (!gm || !found) {
        engine::Log::Error("fruit \"" + GetEntity().Name() + "\" was cut in a scene without a GameManager");
        world.Destroy(&GetEntity());
        return;
    }
    const Vec3 pos = GetTransform().Position();

    found->PlayRandomSliceSound();
    const cut::CutPieces pieces = cut::SplitFruit(
        GetEntity(), cut1, cut2, splashGoyage, "splashGoyage", [&] { gm->CreateScoreVisualisation(pos, ""); },
        "fruit");

    // The value comes from the goal keeper's combo, or is 1 without one; a ClassicComboCounter, if
    // present, then replaces it.
    int32_t points;
    if (LevelHooks::GoalKeeperPresent()) {
        points = LevelHooks::checkCombo(pos);
        // Runs before IncreaseScore, so the goals are tested without this cut's points: a cut
        // worth 1 at score 9 is checked as 9, and the 10 is seen at the next cut.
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

    cut::RemoveAfterCut(GetEntity(), pieces);
}

void FruitScript::OnTriggerEnter(engine::Collider& other) {
    // Compares identity with the entity found in Start, not its name; if none was found, the fruit
    // cannot be missed.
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
