/*
 * Raises the stored "levelsUnlocked" and never lowers it: passing scene 4 writes 5 over a stored 2
 * but leaves a stored 5 alone.
 */
#include "game/levels/LevelScript.h"

#include "engine/core/Store.h"
#include "engine/core/World.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LevelScript) {
    t.Action("Pass", &LevelScript::Pass);
}

void LevelScript::Pass() {
    auto& store = engine::Store::Instance();
    const int i = GetWorld().ActiveSceneIndex();
    if (i >= store.GetInt("levelsUnlocked", 0)) store.SetInt("levelsUnlocked", i + 1);
}

}  // namespace game
