/*
 * Awards the stars of the current level during play. Awake publishes the counter and fills
 * LevelHooks, through which play reaches CheckCombo and CheckScoreAndScore; both pass a goal that
 * is met to Award. Award saves the star, and if that succeeds it opens the next level, lights an
 * icon, ticks the goal entry and checks whether the match is over. Start must first find the
 * level's goals, since Award does nothing without them.
 */
#include "game/levels/StarCounter.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/play/GameManager.h"
#include "game/play/LevelHooks.h"
#include "game/save/SaveData.h"

namespace game {

ENGINE_REGISTER_COMPONENT(StarCounter) {
    t.Field("comboTimer", &StarCounter::comboTimer);
    t.Field("starContainer", &StarCounter::starContainer);
    t.Field("levelObjectiveSc", &StarCounter::levelObjectiveSc);
}

namespace {

// The label of a goal entry carries this object name in the level scenes.
constexpr const char* kGoalLabel = "GoalText";

void ClearHooks() {
    LevelHooks::hasGoalKeeper = nullptr;
    LevelHooks::checkCombo = nullptr;
    LevelHooks::checkScoreAndScore = nullptr;
}

[[maybe_unused]] const bool kReset = (engine::RegisterRunReset([] {
                                          StarCounter::Instance.Reset();
                                          ClearHooks();
                                      }),
                                      true);

// Looks for "Goal_" plus the goal name under the panel's GoalStars child, and gives nullptr when
// any step of that path is absent.
engine::Entity* GoalEntry(const engine::Ref<engine::Entity>& panel, const std::string& goalName) {
    if (!panel) return nullptr;
    engine::Entity* stars = panel->FindChild("GoalStars");
    return stars ? stars->FindChild("Goal_" + goalName) : nullptr;
}

GameManager* Controller() {
    GameManager* gm = GameManager::instance.Get();
    if (!gm) engine::Log::Error("StarCounter: the level has no play controller (GameManager)");
    return gm;
}

}  // namespace

void StarCounter::Awake() {
    // A later counter replaces an earlier one; the cut reaches whichever is published.
    Instance = this;
    LevelHooks::hasGoalKeeper = [] { return Instance.IsAlive(); };
    LevelHooks::checkCombo = [](const engine::Vec3& slicePos) -> int32_t {
        StarCounter* counter = Instance.Get();
        // With no live counter a slice yields 1, the same as the least value CheckCombo returns.
        return counter ? counter->CheckCombo(slicePos) : 1;
    };
    LevelHooks::checkScoreAndScore = [](int32_t score) {
        if (StarCounter* counter = Instance.Get()) counter->CheckScoreAndScore(score);
    };
}

void StarCounter::OnDestroy() {
    // A counter that was replaced must leave the hooks alone, because they now serve its
    // successor.
    if (Instance.Get() != this) return;
    Instance.Reset();
    ClearHooks();
}

void StarCounter::Start() {
    if (starContainer)
        for (engine::Entity* icon : starContainer->Children()) icon->SetActive(false);
    else
        engine::Log::Error("StarCounter: no star container (starContainer)");

    const int32_t chapter = SaveData::SavedCurrentChapter();
    const int32_t level = SaveData::SavedCurrentLevel();
    const Objective* objective = levelObjectiveSc ? levelObjectiveSc->Find(chapter, level) : nullptr;
    if (!objective) {
        engine::Log::Error("You forgot to add this level to the level objective container. Please add it.");
        return;
    }
    _comboRequired = objective->comboRequired;
    _scoreRequired = objective->scoreRequired;
    _xpRequired = objective->xpRequired;
    // Set only once all three thresholds are loaded; the early return above leaves it false, which
    // keeps Award idle.
    _hasGoals = true;

    if (GameManager* gm = Controller()) {
        // Found before the labels and ticks below, which look up their entries under this panel.
        if (gm->gameOverPanel) _starCheckPanelGameOver = gm->gameOverPanel->FindChild("StarCheckPanel");
        if (!_starCheckPanelGameOver)
            engine::Log::Error("StarCounter: the game-over panel has no goal panel \"StarCheckPanel\"");
    }

    const std::pair<const char*, std::string> labels[] = {
        {StarCombo, engine::text::Format("Obtenir un combo x {0}", _comboRequired)},
        {StarScore, engine::text::Format("Trancher {0} fruits et légumes", _scoreRequired)},
        {StarXp, engine::text::Format("Obtenir {0} XP", _xpRequired)},
    };
    for (const auto& [goal, caption] : labels) {
        engine::Entity* entry = GoalEntry(_starCheckPanelGameOver, goal);
        engine::Entity* label = entry ? entry->FindChild(kGoalLabel) : nullptr;
        if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr)
            text->SetText(caption);
        else if (_starCheckPanelGameOver)
            engine::Log::Error(std::string("StarCounter: goal entry \"Goal_") + goal + "\" has no label \"" +
                               kGoalLabel + "\"");
    }

    std::vector<std::string> earned;
    for (const auto& c : SaveData::LoadStarData()) {
        if (c.chapterNumber != chapter) continue;
        for (const auto& l : c.levelData) {
            if (l.levelNumber != level) continue;
            earned = l.starData;
            break;
        }
        break;
    }
    // Icons are lit by count and goal entries by name: one saved star lights the first icon
    // whichever goal earned it, while the tick goes to that very goal.
    const size_t n = earned.size();
    if (starContainer)
        for (size_t i = 0; i < n && i < starContainer->ChildCount(); ++i)
            starContainer->Child(i)->SetActive(true);
    for (const char* goal : {StarCombo, StarScore, StarXp})
        if (std::find(earned.begin(), earned.end(), goal) != earned.end()) GoalObtainTextUpdate(goal);

    _comboAmount = 1;
    // Counting resumes from the saved stars, so with two saved a single new one makes 3 and wins
    // the match.
    _starObtained = static_cast<int32_t>(n);
}

// Returns the points for a slice. One outside the time window restarts the chain and gives max(0,
// 1) = 1; quick slices after it bring the chain to 2, 3 and 4 and give 2, 4 and 6. A gap of
// exactly comboTimer breaks the chain.
int32_t StarCounter::CheckCombo(const engine::Vec3& slicePos) {
    const float now = static_cast<float>(engine::Time::SinceSceneLoad());
    int32_t points;
    if (now - _lastSliceTime < comboTimer) {
        _comboAmount += 1;
        // Holds for each further slice of the chain too; Award stops wherever SaveStar returns
        // false.
        if (_comboAmount >= _comboRequired) Award(StarCombo);
        if (GameManager* gm = Controller())
            gm->CreateScoreVisualisation(slicePos, engine::text::Format("COMBO +{0}!!", _comboAmount));
        points = 2 * _comboAmount - 2;
    } else {
        _comboAmount = 1;
        points = 0;
    }
    // Updated on each slice, so the window runs from the previous slice and a chain can last
    // longer than comboTimer in all.
    _lastSliceTime = now;
    return std::max(points, 1);
}

void StarCounter::CheckScoreAndScore(int32_t currentScore) {
    if (currentScore >= _scoreRequired) Award(StarScore);
    // Experience is a tenth of the score, cut toward zero: 259 gives 25, so a goal of 26 is first
    // met at 260.
    if (engine::text::DivTowardZero(currentScore, 10) >= _xpRequired) Award(StarXp);
}

void StarCounter::Award(const char* goalName) {
    // Without the level's goals there is nothing to earn: the goals would all read 0.
    if (!_hasGoals) return;
    // Saving comes first because its result decides the rest: on false no icon is lit and
    // _starObtained does not rise.
    if (!SaveData::SaveStar(SaveData::SavedCurrentChapter(), SaveData::SavedCurrentLevel(), goalName)) return;
    EnableStar();
    GoalObtainTextUpdate(goalName);
    // Raised before CheckMatchOver, which reads it.
    _starObtained += 1;
    CheckMatchOver();
}

void StarCounter::EnableStar() {
    // Any new star opens the next level (there is no upper bound; the map has 12 buttons).
    const int32_t chapter = SaveData::SavedCurrentChapter();
    const int32_t level = SaveData::SavedCurrentLevel();
    // A star in level 4 raises the stored maximum to 5, and a maximum already at 5 or above is
    // kept.
    if (SaveData::LoadMaxLevelUnlocked(chapter) < level + 1)
        SaveData::SaveMaxLevelUnlocked(chapter, level + 1);
    if (!starContainer) return;
    // Lights the first icon that is still off, so stars fill up in child order after those Start
    // turned on.
    for (engine::Entity* icon : starContainer->Children()) {
        if (icon->ActiveSelf()) continue;
        icon->SetActive(true);
        break;
    }
}

void StarCounter::GoalObtainTextUpdate(const std::string& goalName) {
    engine::Entity* entry = GoalEntry(_starCheckPanelGameOver, goalName);
    if (!entry) {
        engine::Log::Error("StarCounter: no goal entry \"Goal_" + goalName +
                           "\" under StarCheckPanel/GoalStars");
        return;
    }
    if (engine::Entity* check = entry->FindChild("GreenCheck")) check->SetActive(true);
    if (engine::Entity* cross = entry->FindChild("RedCross")) cross->SetActive(false);
}

void StarCounter::CheckMatchOver() {
    GameManager* gm = Controller();
    if (!gm) return;
    // The win is tested first, so a third star counts even when lifePoint is already 0. Both
    // endings freeze time, but only a win banks the score here.
    if (_starObtained >= 3) {
        if (gm->winPanel) gm->winPanel->SetActive(true);
        gm->BankScore();
        engine::Time::SetTimeScale(0);
    } else if (gm->lifePoint <= 0) {
        if (gm->gameOverPanel) gm->gameOverPanel->SetActive(true);
        engine::Time::SetTimeScale(0);
    }
}

}  // namespace game
