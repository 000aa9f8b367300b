#include "game/play/FruitTimer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/play/CutPieces.h"
#include "game/play/MinuteurController.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

ENGINE_REGISTER_COMPONENT(FruitTimer) {
    t.Field("cut1", &FruitTimer::cut1);
    t.Field("cut2", &FruitTimer::cut2);
    t.Field("splashFL", &FruitTimer::splashFL);
    t.Field("floatingPoints", &FruitTimer::floatingPoints);
    t.Field("collisionCount", &FruitTimer::collisionCount);
}

namespace {

engine::Entity* Make(engine::World& world, const std::shared_ptr<const engine::Template>& tpl,
                     const Vec3& pos, const engine::Entity& fruit, const char* field) {
    if (!tpl) {
        engine::Log::Error("timer fruit \"" + fruit.Name() + "\" has no " + field);
        return nullptr;
    }
    return &world.Instantiate(*tpl, pos);
}

}  // namespace

void FruitTimer::OnCollisionEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag("Line")) return;
    auto& world = GetWorld();
    auto& fruit = GetEntity();
    const Vec3 pos = GetTransform().Position();

    // Every touch of the line shows points and juice, also after the cut.
    Make(world, floatingPoints, pos, fruit, "floating points (floatingPoints)");
    Make(world, splashFL, pos, fruit, "splash (splashFL)");
    if (collisionCount != 0) return;

    auto* controller = world.FindObjectOfType<MinuteurController>();
    if (!controller) {
        engine::Log::Error("timer fruit \"" + fruit.Name() +
                           "\" was cut in a scene without a MinuteurController");
        return;
    }
    controller->PlayRandomSliceSound();

    engine::Entity* halfA = Make(world, cut1, pos, fruit, "first half (cut1)");
    engine::Entity* halfB = nullptr;
    // The second half leaves two units to the left of the fruit, at depth 0.
    if (cut2)
        halfB = &world.InstantiateKeepRotation(*cut2, Vec3(pos.x - 2, pos.y, 0));
    else
        engine::Log::Error("timer fruit \"" + fruit.Name() + "\" has no second half (cut2)");
    Make(world, floatingPoints, pos, fruit, "floating points (floatingPoints)");
    engine::Entity* splash = Make(world, splashFL, pos, fruit, "splash (splashFL)");
    cut::ThrowHalf(halfA, Vec2(2, 2));
    cut::ThrowHalf(halfB, Vec2(-2, 2));

    controller->IncreaseScore(1);

    world.Destroy(&fruit);
    if (halfA) world.Destroy(halfA, 5.0f);
    if (halfB) world.Destroy(halfB, 5.0f);
    if (splash) world.Destroy(splash, 0.5f);
    collisionCount += 1;
}

}  // namespace game
