/*
 * Builds a row of life icons at start and takes the newest off with each lost life. The count and
 * the icon list are kept separately, and the list holds the icons in creation order. Start must
 * have filled the list, since the game-over step is reached only in a call that still finds an
 * entry.
 */
#include "game/presentation/LifeCounter.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LifeCounter) {
    t.Field("numberOfLives", &LifeCounter::numberOfLives);
    t.Field("lifePrefab", &LifeCounter::lifePrefab);
    t.Field("scoreText", &LifeCounter::scoreText);
    t.Action("LoseLife", &LifeCounter::LoseLife);
}

void LifeCounter::Start() {
    lives.clear();
    if (numberOfLives > 0 && !lifePrefab)
        return (void)error_.Report(*this, "LifeCounter", "no life icon template (lifePrefab)");
    for (int i = 0; i < numberOfLives; ++i) lives.emplace_back(&GetWorld().Instantiate(*lifePrefab, &GetEntity()));
}

void LifeCounter::LoseLife() {
    // The count drops before the icon check, so it can go below zero.
    numberOfLives -= 1;
    if (lives.empty()) {
        // Past the last icon only the count goes on down.
        engine::Log::Warning("LifeCounter on \"" + GetEntity().Path() + "\": no life icon left to remove");
        return;
    }
    engine::Ref<engine::Entity> icon = lives.back();
    lives.pop_back();
    if (icon) GetWorld().Destroy(icon.Get());
    // With 3 lives, the third call removes the last icon, reaches 0 and ends the game.
    if (numberOfLives <= 0) {
        if (scoreText)
            scoreText->SetActive(false);
        else
            error_.Report(*this, "LifeCounter", "no score text (scoreText) to hide");
        engine::Log::Info("Game Over");
    }
}

}  // namespace game
