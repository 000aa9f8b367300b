/*
 * Callers take a start position, pick a template and pass both to Throw, which creates the object
 * and sets it moving. Nothing is kept between calls, and a null template travels from PickTemplate
 * to Throw, where it is reported.
 */
#include "game/play/Launch.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"

namespace game::launch {

using engine::Random;

engine::Vec3 Position(const engine::Component& launcher, float maxX) {
    const float x = Random::Range(-maxX, maxX);
    return {x, launcher.GetTransform().Position().y, 0};
}

const engine::Template* PickTemplate(const std::vector<std::shared_ptr<const engine::Template>>& templates) {
    if (templates.empty()) return nullptr;
    // Range excludes its upper bound, so 4 templates give an index of 0 to 3. The pointer does not
    // own the template; the caller's list has to keep it alive.
    return templates[static_cast<size_t>(Random::Range(0, static_cast<int>(templates.size())))].get();
}

engine::Ref<engine::Entity> Throw(const engine::Component& launcher, const engine::Template* tpl,
                                  const engine::Vec3& position, float impulse, float maxTorque) {
    if (!tpl) {
        engine::Log::Error("launcher \"" + launcher.GetEntity().Path() + "\" has no template for a launch");
        return {};
    }
    auto& object = launcher.GetWorld().Instantiate(*tpl, position);
    auto* body = object.GetComponent<engine::RigidBody>();
    if (!body) {
        engine::Log::Error("launched \"" + object.Name() + "\" has no 2D body");
        // The object is already in the world, so it is returned even without a push; the caller
        // can then still schedule its removal.
        return engine::Ref<engine::Entity>(&object);
    }
    body->AddForceImpulse({0, impulse});
    // The sign of the draw decides the direction of the spin.
    body->AddTorque(Random::Range(-maxTorque, maxTorque));
    return engine::Ref<engine::Entity>(&object);
}

}  // namespace game::launch
