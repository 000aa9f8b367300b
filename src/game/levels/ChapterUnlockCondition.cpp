/*
 * Names the chapter number and the three thresholds of an unlock condition so that a record can
 * carry them.
 */
#include "game/levels/ChapterUnlockCondition.h"

namespace game {

void ChapterUnlockCondition::Reflect(engine::RecordBuilder<ChapterUnlockCondition>& r) {
    r.Field("chapterNumber", &ChapterUnlockCondition::chapterNumber);
    r.Field("xp", &ChapterUnlockCondition::xp);
    r.Field("points", &ChapterUnlockCondition::points);
    r.Field("star", &ChapterUnlockCondition::star);
}

}  // namespace game
