/*
 * Turns contacts with the swipe line into at most one scored cut per fruit. Each contact first
 * spawns the points and the splash; collisionCount then decides whether the rest runs. For the cut
 * itself, the scene's MinuteurController plays the sound and takes the point, while the shared cut
 * helpers split the fruit and deal with its removal.
 */
#include "game/play/FruitTimer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/play/CutPieces.h"
#include "game/play/MinuteurController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(FruitTimer) {
    t.Needs("RigidBody", "a launcher throws it by its 2D body");
    t.NeedsInTemplate("cut1", "RigidBody", "the cut throws each half by its 2D body");
    t.NeedsInTemplate("cut2", "RigidBody", "the cut throws each half by its 2D body");
    t.Field("cut1", &FruitTimer::cut1);
    t.Field("cut2", &FruitTimer::cut2);
    t.Field("splashFL", &FruitTimer::splashFL);
    t.Field("floatingPoints", &FruitTimer::floatingPoints);
    t.Field("collisionCount", &FruitTimer::collisionCount);
}

void FruitTimer::OnCollisionEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag("Line")) return;
    auto& world = GetWorld();
    auto& fruit = GetEntity();

    // Every touch of the line shows points and juice, also after the cut.
    cut::SpawnPiece(fruit, floatingPoints, "timer fruit", "floating points (floatingPoints)");
    cut::SpawnPiece(fruit, splashFL, "timer fruit", "splash (splashFL)");
    // The line can carry several colliders, so one swipe may touch the fruit repeatedly; this
    // check keeps the score at 1.
    if (collisionCount != 0) return;

    auto* controller = world.FindObjectOfType<MinuteurController>();
    if (!controller) {
        engine::Log::Error("timer fruit \"" + fruit.Name() +
                           "\" was cut in a scene without a MinuteurController");
        // The count is still 0 here, so the next touch searches and logs again.
        return;
    }
    controller->PlayRandomSliceSound();

    const cut::CutPieces pieces = cut::SplitFruit(
        fruit, cut1, cut2, splashFL, "splashFL",
        [&] { cut::SpawnPiece(fruit, floatingPoints, "timer fruit", "floating points (floatingPoints)"); },
        "timer fruit");

    controller->IncreaseScore(1);

    cut::RemoveAfterCut(fruit, pieces);
    collisionCount += 1;
}

}  // namespace game
