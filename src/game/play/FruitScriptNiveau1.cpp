/*
 * Handles the mission scene's fruit, where a cut or a miss is settled once through collisionCount.
 * A cut scores a flat point through the MissionScriptController and reports its position to the
 * ComboCounter, which pays combos later by itself. A miss goes to the same controller as a lost
 * life. Start must have run first, since it looks up both the loose zone and the combo counter.
 */
#include "game/play/FruitScriptNiveau1.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/play/ComboCounter.h"
#include "game/play/CutPieces.h"
#include "game/play/MissionScriptController.h"

namespace game {

using engine::Vec3;

ENGINE_REGISTER_COMPONENT(FruitScriptNiveau1) {
    t.Needs("RigidBody", "a launcher throws it by its 2D body");
    t.NeedsInTemplate("cut1", "RigidBody", "the cut throws each half by its 2D body");
    t.NeedsInTemplate("cut2", "RigidBody", "the cut throws each half by its 2D body");
    t.Field("cut1", &FruitScriptNiveau1::cut1);
    t.Field("cut2", &FruitScriptNiveau1::cut2);
    t.Field("splashGoyage", &FruitScriptNiveau1::splashGoyage);
    t.Field("collisionCount", &FruitScriptNiveau1::collisionCount);
}

void FruitScriptNiveau1::Start() {
    auto& world = GetWorld();
    // Without it, misses never cost lives.
    fruitLooserCollider = world.Find("FruitLooseCollider");
    comboCounter = world.FindObjectOfType<ComboCounter>();
}

void FruitScriptNiveau1::OnTriggerEnter(engine::Collider& other) {
    // Other triggers are ignored, and so is the loose zone once the fruit has been cut, so a cut
    // fruit falling through costs no life.
    if (!fruitLooserCollider || &other.Owner() != fruitLooserCollider.Get() || collisionCount != 0) return;
    collisionCount = 1;
    if (auto* mission = MissionScriptController::instance.Get())
        mission->LoseLP();
    else
        engine::Log::Error("mission fruit \"" + GetEntity().Name() +
                           "\" was missed in a scene without a MissionScriptController");
    GetWorld().Destroy(&GetEntity());
}

void FruitScriptNiveau1::OnCollisionEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag("Line") || collisionCount != 0) return;
    // Marked before cutting, so a second line contact cannot score the fruit again.
    collisionCount = 1;
    Cut();
}

void FruitScriptNiveau1::Cut() {
    auto& world = GetWorld();
    auto& fruit = GetEntity();
    auto* found = world.FindObjectOfType<MissionScriptController>();
    auto* mission = MissionScriptController::instance.Get();
    // Both the lookup and the static instance must exist, as one plays the sound and the other
    // scores; otherwise the fruit is destroyed without pieces or points.
    if (!found || !mission) {
        engine::Log::Error("mission fruit \"" + fruit.Name() +
                           "\" was cut in a scene without a MissionScriptController");
        world.Destroy(&fruit);
        return;
    }
    const Vec3 pos = GetTransform().Position();

    found->PlayRandomSliceSound();
    const cut::CutPieces pieces = cut::SplitFruit(
        fruit, cut1, cut2, splashGoyage, "splashGoyage", [&] { mission->CreateScoreVisualisation(pos, ""); },
        "mission fruit");

    // The combo is paid on top of this point: three cuts inside one window send 1 three times,
    // then 10 once the player pauses.
    mission->IncreaseScore(1);
    // A missing counter loses the combo alone; the point is already given and the pieces are still
    // cleaned up below.
    if (auto* combo = comboCounter.Get())
        combo->RegisterSlice(pos);
    else
        engine::Log::Error("mission fruit \"" + fruit.Name() + "\" found no ComboCounter in its scene");

    cut::RemoveAfterCut(fruit, pieces);
}

}  // namespace game
