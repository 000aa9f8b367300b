/*
 * Draws the saved points against maxPoints once in Start and follows no later change; without a
 * bar reference it reports the missing field, and on destruction it ends the tweens.
 */
#include "game/save/PointsManager.h"

#include "engine/scene/Registry.h"
#include "game/save/BalanceBar.h"
#include "game/save/SaveData.h"

namespace game {

ENGINE_REGISTER_COMPONENT(PointsManager) {
    t.Field("pointsBarFill", &PointsManager::pointsBarFill);
    t.Field("maxPoints", &PointsManager::maxPoints);
}

void PointsManager::Start() {
    int32_t points = SaveData::SavedPoints();
    if (pointsBarFill)
        balance_bar::Fill(pointsBarFill, points, maxPoints);
    else
        balance_bar::ReportMissing(*this, "PointsManager", "pointsBarFill");
}

void PointsManager::OnDestroy() {
    balance_bar::KillAllTweens();
}

}  // namespace game
