/*
 * Maps a chapter's button, level panel and level buttons to the field names its record carries.
 */
#include "game/levels/ChapterButton.h"

#include "engine/ui/Widgets.h"

namespace game {

void ChapterButton::Reflect(engine::RecordBuilder<ChapterButton>& r) {
    r.Field("chapterButton", &ChapterButton::chapterButton);
    r.Field("levelParent", &ChapterButton::levelParent);
    r.Field("levelButtons", &ChapterButton::levelButtons);
}

}  // namespace game
