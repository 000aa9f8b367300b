/*
 * Reads experience, star count and points from SaveData in Start and displays them; it subscribes
 * to nothing, so later changes do not appear. Destruction ends the tweens.
 */
#include "game/save/XpManager.h"

#include <string>

#include "engine/scene/Registry.h"
#include "game/save/BalanceBar.h"
#include "game/save/SaveData.h"

namespace game {

ENGINE_REGISTER_COMPONENT(XpManager) {
    t.Field("xpBarFill", &XpManager::xpBarFill);
    t.Field("maxXp", &XpManager::maxXp);
    t.Field("xpText", &XpManager::xpText);
    t.Field("starText", &XpManager::starText);
    t.Field("pointText", &XpManager::pointText);
}

void XpManager::Start() {
    int32_t xp = SaveData::SavedXp();
    // A missing bar is reported and does not keep the three labels below from being written.
    if (xpBarFill)
        balance_bar::Fill(xpBarFill, xp, maxXp);
    else
        balance_bar::ReportMissing(*this, "XpManager", "xpBarFill");
    // The label shows the experience itself, without relating it to maxXp as the bar does.
    balance_bar::Show(*this, "XpManager", "xpText", xpText, std::to_string(SaveData::SavedXp()));
    balance_bar::Show(*this, "XpManager", "starText", starText,
                      std::to_string(SaveData::GetTotalStarCount()));
    balance_bar::Show(*this, "XpManager", "pointText", pointText, std::to_string(SaveData::SavedPoints()));
}

void XpManager::OnDestroy() {
    balance_bar::KillAllTweens();
}

}  // namespace game
