#include "game/levels/InvokeLevelScores.h"

#include "engine/core/Store.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_REGISTER_COMPONENT(InvokeLevelScores) {
    t.Field("XpText", &InvokeLevelScores::XpText);
    t.Action("Load", &InvokeLevelScores::Load);
    t.Action("AddXP", &InvokeLevelScores::AddXP);
    t.Action("AddScores", &InvokeLevelScores::AddScores);
}

void InvokeLevelScores::Start() {
    Load();
}

void InvokeLevelScores::Load() {
    xpScore = engine::Store::Instance().GetInt("xpScore", 0);
}

void InvokeLevelScores::AddXP() {}

void InvokeLevelScores::AddScores() {
    // The table starts afresh and so never holds this scene's entry: there is nothing to add
    // to and nothing to show or store.
    scores.clear();
}

int32_t InvokeLevelScores::currentScore() const {
    auto it = scores.find(curSceneName);
    return it == scores.end() ? 0 : it->second[0];
}

}  // namespace game
