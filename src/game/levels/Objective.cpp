/*
 * Builds a goal entry's label from its numbers, so that chapter 2 and level 5 give "Chapter 2
 * Level 5", and names the fields its record carries.
 */
#include "game/levels/Objective.h"

#include "engine/core/Text.h"

namespace game {

void Objective::SetName() {
    levelName = engine::text::Format("Chapter {0} Level {1}", chapterNo, levelNo);
}

void Objective::Reflect(engine::RecordBuilder<Objective>& r) {
    r.Field("levelName", &Objective::levelName);
    r.Field("chapterNo", &Objective::chapterNo);
    r.Field("levelNo", &Objective::levelNo);
    r.Field("comboRequired", &Objective::comboRequired);
    r.Field("scoreRequired", &Objective::scoreRequired);
    r.Field("xpRequired", &Objective::xpRequired);
}

}  // namespace game
