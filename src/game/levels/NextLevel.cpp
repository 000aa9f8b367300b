/*
 * Adds one to the "ReachedLevel" count, which wraps round at the integer limit, and then loads the
 * fixed scene "Level1".
 */
#include "game/levels/NextLevel.h"

#include "engine/core/Math.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"

namespace game {

ENGINE_REGISTER_COMPONENT(NextLevel) {
    t.Action("nextLevel", &NextLevel::nextLevel);
}

void NextLevel::nextLevel() {
    auto& store = engine::Store::Instance();
    store.SetInt("ReachedLevel", engine::WrappingAdd(store.GetInt("ReachedLevel", 0), 1));
    GetWorld().LoadScene("Level1");
}

}  // namespace game
