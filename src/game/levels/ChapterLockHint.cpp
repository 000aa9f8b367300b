/*
 * Shows or hides a chapter's lock caption by comparing its number with the saved progress. Start
 * and OnEnable both lead to Refresh, which looks up the condition, writes the text and sets the
 * entity's active state.
 */
#include "game/levels/ChapterLockHint.h"

#include "engine/core/Text.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelManager.h"
#include "game/save/SaveData.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ChapterLockHint) {
    t.Field("levelManager", &ChapterLockHint::levelManager);
    t.Field("chapterNumber", &ChapterLockHint::chapterNumber);
    t.Field("hintText", &ChapterLockHint::hintText);
}

std::string ChapterLockHint::HintFor(const ChapterUnlockCondition& condition) {
    return engine::text::Format("Il faut {0} ★, {1} XP\net {2} points", condition.star, condition.xp,
                                condition.points);
}

void ChapterLockHint::Start() {
    started_ = true;
    Refresh();
}

void ChapterLockHint::OnEnable() {
    // The first enable comes before Start and is left to it.
    if (started_) Refresh();
}

void ChapterLockHint::Refresh() {
    const ChapterUnlockCondition* condition = nullptr;
    // With chapter 3 saved as unlocked, chapter 4 looks for its condition while chapter 3 skips
    // the search and is hidden. The first match wins.
    if (levelManager && chapterNumber > SaveData::SavedChapterUnlocked())
        for (const ChapterUnlockCondition& c : levelManager->chapterUnlockConditions)
            if (c.chapterNumber == chapterNumber) {
                condition = &c;
                break;
            }
    if (condition && hintText) hintText->SetText(HintFor(*condition));
    GetEntity().SetActive(condition != nullptr);
}

}  // namespace game
