#pragma once
// The campaign's level-selection screen. Each time it is enabled it opens the chapters whose
// unlock condition the player now meets, arms the buttons of the open chapters and levels (a
// click stores the choice of chapter or level), shows each open level's earned stars, and puts a
// lock overlay on every locked chapter and level button.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "game/levels/ChapterButton.h"
#include "game/levels/ChapterUnlockCondition.h"

namespace game {

class LevelManager : public engine::Component {
  public:
    std::shared_ptr<const engine::Template> lockImage;  // the lock overlay copied onto locked buttons
    std::vector<ChapterButton> chapterButtons;          // entry i is chapter i + 1
    std::vector<ChapterUnlockCondition> chapterUnlockConditions;

    void OnEnable() override;

  private:
    ENGINE_REFLECT_FRIEND(LevelManager);

    void UnlockChapters();
    void SetupLevelButton();
    void UpdateLockOverlays();

    int32_t levelsUnlocked = 0;
    int32_t chaptersUnlocked = 0;
};

}  // namespace game
