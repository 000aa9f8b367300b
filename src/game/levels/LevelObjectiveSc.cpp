#include "game/levels/LevelObjectiveSc.h"

#include "engine/scene/JsonRecordAsset.h"

namespace game {

namespace {
// Every entry is labelled after its chapter and level as the table is loaded.
[[maybe_unused]] const bool kRegistered =
    (engine::RegisterJsonRecordAsset<LevelObjectiveSc>([](LevelObjectiveSc& table, const std::string&) {
         for (auto& objective : table.levelObjectives) objective.SetName();
     }),
     true);
}  // namespace

const Objective* LevelObjectiveSc::Find(int32_t chapterNo, int32_t levelNo) const {
    for (const auto& objective : levelObjectives)
        if (objective.levelNo == levelNo && objective.chapterNo == chapterNo) return &objective;
    return nullptr;
}

void LevelObjectiveSc::Reflect(engine::RecordBuilder<LevelObjectiveSc>& r) {
    r.Field("levelObjectives", &LevelObjectiveSc::levelObjectives);
}

}  // namespace game
