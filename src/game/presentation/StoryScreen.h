#pragma once
// Story screens (the dialogue box, the video screen) are made from a designer template as a
// top-level object at the world origin, and their own component does the work.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

// The screen's component `Screen`, or null (logged) when the template is missing or has none.
template <class Screen>
Screen* MakeStoryScreen(engine::Component& owner, const std::shared_ptr<const engine::Template>& tpl,
                        const std::string& what) {
    const std::string ownerName = owner.GetEntity().Path();
    if (!tpl) {
        engine::Log::Error("'" + ownerName + "' has no " + what + " template");
        return nullptr;
    }
    engine::Entity& screen = owner.GetWorld().Instantiate(*tpl, engine::Vec3(0, 0, 0));
    auto* component = screen.GetComponent<Screen>();
    if (!component) {
        engine::Log::Error("The " + what + " template '" + tpl->Name() + "' of '" + ownerName +
                           "' has nothing to run it");
        engine::Destroy(&screen);
    }
    return component;
}

}  // namespace game
