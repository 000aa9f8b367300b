/*
 * Holds the shared steps of a cut. SplitFruit spawns the pieces and throws the halves but leaves
 * the fruit in place; the caller then passes the returned pieces to RemoveAfterCut, which
 * schedules every removal. Pieces whose template was missing travel as null pointers, and both
 * steps accept them.
 */
#include "game/play/CutPieces.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TextMesh.h"

namespace game::cut {

void ThrowHalf(engine::Entity* half, const engine::Vec2& impulse) {
    // Null here means the half's template was missing, which was logged at spawning.
    if (!half) return;
    const float spin = engine::Random::Range(-2.0f, 2.0f);
    auto* body = half->GetComponent<engine::RigidBody>();
    if (!body) {
        engine::Log::Error("fruit half \"" + half->Name() + "\" has no 2D body");
        return;
    }
    body->AddForceImpulse(impulse);
    body->AddTorqueImpulse(spin);
}

engine::Entity* SpawnPiece(const engine::Entity& fruit, const std::shared_ptr<const engine::Template>& tpl,
                           const std::string& kind, const std::string& what) {
    if (!tpl) {
        engine::Log::Error(kind + " \"" + fruit.Name() + "\" has no " + what);
        return nullptr;
    }
    // The position comes from the fruit, so the fruit must still exist when its pieces are made.
    return &fruit.GetWorld().Instantiate(*tpl, fruit.GetTransform().Position());
}

CutPieces SplitFruit(engine::Entity& fruit, const std::shared_ptr<const engine::Template>& cut1,
                     const std::shared_ptr<const engine::Template>& cut2,
                     const std::shared_ptr<const engine::Template>& splash, const std::string& splashField,
                     const std::function<void()>& floatingText, const std::string& kind) {
    engine::World& world = fruit.GetWorld();
    const engine::Vec3 pos = fruit.GetTransform().Position();
    CutPieces pieces;
    pieces.halfA = SpawnPiece(fruit, cut1, kind, "first half (cut1)");
    // This half skips SpawnPiece because it keeps its template's rotation and has its own
    // position: a fruit at (5, 3, 1) puts it at (3, 3, 0).
    if (cut2)
        pieces.halfB = &world.InstantiateKeepRotation(*cut2, engine::Vec3(pos.x - 2, pos.y, 0));
    else
        engine::Log::Error(kind + " \"" + fruit.Name() + "\" has no second half (cut2)");
    // Called without a check, so the caller must pass a callable function; an empty std::function
    // would throw here.
    floatingText();
    pieces.splash = SpawnPiece(fruit, splash, kind, "splash (" + splashField + ")");
    // The sideways pushes are opposite and the upward ones equal, so the left half goes further
    // left and the other one right.
    ThrowHalf(pieces.halfA, engine::Vec2(2, 2));
    ThrowHalf(pieces.halfB, engine::Vec2(-2, 2));
    return pieces;
}

void RemoveAfterCut(engine::Entity& fruit, const CutPieces& pieces) {
    engine::World& world = fruit.GetWorld();
    world.Destroy(&fruit);
    // Each piece is tested on its own, so one missing template does not leave the others in the
    // scene.
    if (pieces.halfA) world.Destroy(pieces.halfA, 5.0f);
    if (pieces.halfB) world.Destroy(pieces.halfB, 5.0f);
    if (pieces.splash) world.Destroy(pieces.splash, 0.5f);
}

void ShowFloatingText(engine::World& world, const std::shared_ptr<const engine::Template>& floatingPoints,
                      const engine::Vec3& pos, const std::string& message, const std::string& owner) {
    if (!floatingPoints) {
        engine::Log::Error(owner + " has no floating text template (floatingPoints)");
        return;
    }
    // The text is changed on the new copy, leaving the shared template as it was.
    auto& copy = world.Instantiate(*floatingPoints, pos);
    if (auto* text = copy.GetComponentInChildren<engine::TextMesh>(true))
        text->text = message;
    else
        engine::Log::Error("floating text \"" + copy.Name() + "\" has no world text");
}

}  // namespace game::cut
