#pragma once
// What opens a chapter: at least this much experience, points and stars (over every level).
#include <cstdint>

#include "engine/scene/FieldCodec.h"

namespace game {

struct ChapterUnlockCondition {
    int32_t chapterNumber = 0;
    int32_t xp = 0;
    int32_t points = 0;
    int32_t star = 0;

    static void Reflect(engine::RecordBuilder<ChapterUnlockCondition>& r);
};

}  // namespace game
