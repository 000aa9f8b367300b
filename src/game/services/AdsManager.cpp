/*
 * Registers the component and its ShowAd action with the engine.
 */
#include "game/services/AdsManager.h"

#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AdsManager) {
    t.Action("ShowAd", &AdsManager::ShowAd);
}

}  // namespace game
