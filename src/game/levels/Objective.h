#pragma once
// The goals of one level of the campaign: a chain length, a score and an experience to reach.
#include <cstdint>
#include <string>

#include "engine/scene/FieldCodec.h"

namespace game {

struct Objective {
    std::string levelName;  // the designer's label, "Chapter {0} Level {1}"; never read in play
    int32_t chapterNo = 0;
    int32_t levelNo = 0;
    int32_t comboRequired = 0;
    int32_t scoreRequired = 0;
    int32_t xpRequired = 0;  // the experience of a game is its score divided by 10

    // Labels the entry after its chapter and level (run when the goal table is loaded).
    void SetName();

    static void Reflect(engine::RecordBuilder<Objective>& r);
};

}  // namespace game
