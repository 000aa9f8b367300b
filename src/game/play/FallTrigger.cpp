/*
 * Compares the entering object's tag in lower case and, on a match, takes a life through the
 * shared GameManager; the object itself is not removed here.
 */
#include "game/play/FallTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/Collider.h"
#include "game/play/GameManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(FallTrigger) {}

void FallTrigger::OnTriggerEnter(engine::Collider& other) {
    if (engine::text::ToLower(other.Tag()) != "fruit") return;
    if (auto* gm = GameManager::instance.Get())
        gm->LoseLP();
    else
        engine::Log::Error("FallTrigger: no GameManager in the scene");
}

}  // namespace game
