/*
 * Checks a level's three goals from set-up to win or game over by cutting fruit through
 * LevelHooks. BuildLevel makes the scene, and the counter looks up the chapter and level chosen in
 * SaveData in the goal table, writes the labels and shows the stars already stored; the save data
 * must therefore be set first. A cut runs the combo check, then the score and experience checks on
 * the score so far, and only then adds its points. A newly met goal saves its star, lights an icon
 * and can open the next level; the third star wins and banks the score.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Store.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Text.h"
#include "game/levels/StarCounter.h"
#include "game/play/GameManager.h"
#include "game/play/LevelHooks.h"
#include "game/save/SaveData.h"
#include "support/TestWorld.h"

using namespace game;
using engine::Entity;
using engine::Ref;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

// 1/16 s frames keep the scene clock exact, so a gap of exactly the chain window can be made.
constexpr float kFrame = 1.0f / 16.0f;

// Each id serves twice: as the key of the stored star and, behind "Goal_", as the name of its
// entry in the goal tree.
const char* const kGoals[] = {StarCounter::StarCombo, StarCounter::StarScore, StarCounter::StarXp};

struct Level {
    Ref<GameManager> gm;
    Ref<StarCounter> counter;
    Ref<Entity> stars;
    Ref<Entity> goalStars;
    Ref<Entity> gameOver;
    Ref<Entity> win;
    Ref<Entity> floatingTexts;

    Entity* Goal(const char* id) const { return goalStars->FindChild(std::string("Goal_") + id); }
    std::string Label(const char* id) const {
        return Goal(id)->FindChild("GoalText")->GetComponent<engine::Text>()->GetText();
    }
    bool Ticked(const char* id) const {
        return Goal(id)->FindChild("GreenCheck")->ActiveSelf() &&
               !Goal(id)->FindChild("RedCross")->ActiveSelf();
    }
    int LitIcons() const {
        int n = 0;
        // The icons show how many stars are held, not which goals are met; Ticked tells those.
        for (Entity* icon : stars->Children()) n += icon->ActiveSelf() ? 1 : 0;
        return n;
    }
    // The combo texts shown so far, oldest first.
    std::vector<std::string> ComboTexts() const {
        // A cut that restarts the chain shows no text, so the list holds one entry per chained
        // cut.
        std::vector<std::string> out;
        for (Entity* e : floatingTexts->Children())
            if (auto* t = e->GetComponent<engine::TextMesh>(); t && !t->text.empty()) out.push_back(t->text);
        return out;
    }
    // One fruit cut as the fruit makes it: points, goal checks on the score before, then the score.
    int32_t Cut() const {
        EXPECT_TRUE(LevelHooks::GoalKeeperPresent());
        // The order decides the results: with a score of 49 and a cut worth 1, the goal check sees
        // 49 and the score becomes 50 only afterwards. The combo check comes first because it
        // yields the points.
        const int32_t points = LevelHooks::checkCombo(Vec3(1, 2, 0));
        LevelHooks::checkScoreAndScore(gm->CurrentScore());
        gm->IncreaseScore(points);
        return points;
    }
};

std::shared_ptr<LevelObjectiveSc> Table(int32_t chapter, int32_t level, int32_t combo, int32_t score,
                                        int32_t xp) {
    auto table = std::make_shared<LevelObjectiveSc>();
    table->levelObjectives.push_back({"", 9, 9, 1, 1, 1});
    table->levelObjectives.push_back({"", chapter, level, combo, score, xp});
    table->levelObjectives.push_back({"", chapter, level, 99, 99, 99});  // a later duplicate is never read
    return table;
}

// A level scene "Level1-3" (chapter 1, level 3 chosen on the map) with its controller, the
// game-over panel holding the goal tree, the win panel and three star icons.
Level BuildLevel(TestWorld& tw, std::shared_ptr<LevelObjectiveSc> table, float comboTimer = 0.5f) {
    Level lv;
    tw.LoadCodeScene("Level1-3", [&](engine::World& w) {
        Entity& texts = w.CreateEntity("FloatingTexts");
        lv.floatingTexts = &texts;
        Entity& gameOver = w.CreateEntity("GameOverPanel");
        Entity& check = w.CreateEntity("StarCheckPanel", &gameOver);
        Entity& goals = w.CreateEntity("GoalStars", &check);
        for (const char* id : kGoals) {
            Entity& entry = w.CreateEntity(std::string("Goal_") + id, &goals);
            w.CreateEntity("GoalText", &entry).AddComponent<engine::Text>().SetText("as saved");
            w.CreateEntity("GreenCheck", &entry).SetActive(false);
            w.CreateEntity("RedCross", &entry);
        }
        Entity& win = w.CreateEntity("WinPanel");
        win.SetActive(false);
        Entity& stars = w.CreateEntity("Stars");
        // Icons are created active, so a dark one proves that the counter switched it off.
        for (int i = 0; i < 3; ++i) w.CreateEntity("Star" + std::to_string(i + 1), &stars);

        auto& gm = w.CreateEntity("GameManager").AddComponent<GameManager>();
        gm.gameOverPanel = &gameOver;
        gm.winPanel = &win;
        // The template runs long after this builder has returned, so it holds its own Ref by
        // value. It ignores the parent it is given, which keeps the texts together, in order,
        // under FloatingTexts.
        Ref<Entity> textsRef = &texts;
        gm.floatingPoints = std::make_shared<engine::CodeTemplate>(
            "FloatingPoints", [textsRef](engine::World& ww, Entity*) -> Entity& {
                Entity& e = ww.CreateEntity("FloatingPoints", textsRef.Get());
                e.AddComponent<engine::TextMesh>();
                return e;
            });

        auto& counter = w.CreateEntity("StarCounter").AddComponent<StarCounter>();
        counter.comboTimer = comboTimer;
        counter.starContainer = &stars;
        counter.levelObjectiveSc = std::move(table);

        lv.gm = &gm;
        lv.counter = &counter;
        lv.stars = &stars;
        lv.goalStars = &goals;
        lv.gameOver = &gameOver;
        lv.win = &win;
    });
    // One frame of 1/16 s passes here, which the timed tests must count in.
    tw.Step();  // first frames
    return lv;
}

// The constructor picks chapter 1, level 3, once tw has been built; a test that clears the Store
// has to choose them again.
class StarCounterTest : public ::testing::Test {
  protected:
    StarCounterTest() : tw({}, 1234, kFrame) {
        SaveData::SetSavedCurrentChapter(1);
        SaveData::SetSavedCurrentLevel(3);
    }
    TestWorld tw;
};

}  // namespace

TEST_F(StarCounterTest, SetUpWritesTheGoalsAndShowsTheStarsEarlierGamesEarned) {
    SaveData::SaveStar(1, 3, StarCounter::StarScore);
    SaveData::SaveStar(1, 3, StarCounter::StarXp);
    SaveData::SaveStar(1, 4, StarCounter::StarCombo);  // another level's star does not count
    Level lv = BuildLevel(tw, Table(1, 3, 4, 250, 30));

    EXPECT_EQ(lv.Label(StarCounter::StarCombo), "Obtenir un combo x 4");
    EXPECT_EQ(lv.Label(StarCounter::StarScore), "Trancher 250 fruits et légumes");
    EXPECT_EQ(lv.Label(StarCounter::StarXp), "Obtenir 30 XP");
    // Two stored stars light the first two icons, although the goals met are the second and third;
    // the ticks below follow the goals themselves.
    EXPECT_TRUE(lv.stars->Child(0)->ActiveSelf());
    EXPECT_TRUE(lv.stars->Child(1)->ActiveSelf());
    EXPECT_FALSE(lv.stars->Child(2)->ActiveSelf());
    EXPECT_FALSE(lv.Ticked(StarCounter::StarCombo));
    EXPECT_TRUE(lv.Ticked(StarCounter::StarScore));
    EXPECT_TRUE(lv.Ticked(StarCounter::StarXp));
    EXPECT_EQ(lv.counter->StarObtained(), 2);
    // The chain stands at 1 before any cut, which is why a quick first cut already counts as the
    // second link.
    EXPECT_EQ(lv.counter->ComboAmount(), 1);
    EXPECT_EQ(StarCounter::Instance, lv.counter);
    EXPECT_EQ(tw.ErrorCount(), 0);
}

TEST_F(StarCounterTest, WithoutAGoalEntryCutsScoreButEarnNothing) {
    SaveData::SaveStar(1, 3, StarCounter::StarScore);
    Level lv = BuildLevel(tw, Table(2, 3, 2, 10, 1));
    EXPECT_TRUE(tw.Logged("You forgot to add this level to the level objective container. Please add it."));
    EXPECT_EQ(lv.LitIcons(), 0);
    EXPECT_EQ(lv.Label(StarCounter::StarScore), "as saved");
    EXPECT_FALSE(lv.Ticked(StarCounter::StarScore));
    EXPECT_EQ(lv.counter->ComboAmount(), 0);

    // Goals read 0 here, so every check would pass: the cuts still score, and award nothing.
    tw.Step(2);
    int32_t total = 0;
    for (int i = 0; i < 4; ++i) total += lv.Cut();
    EXPECT_GE(total, 4);
    EXPECT_EQ(lv.gm->CurrentScore(), total);
    EXPECT_EQ(SaveData::GetTotalStarCount(), 1);
    EXPECT_EQ(SaveData::LoadMaxLevelUnlocked(1), 1);
    EXPECT_EQ(lv.LitIcons(), 0);
    EXPECT_FALSE(lv.win->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(StarCounterTest, ChainStartsAtOneAndScoresTwiceItsLengthLessTwo) {
    Level lv = BuildLevel(tw, Table(1, 3, 50, 1000, 1000), 0.5f);
    // The first cut comes 0.25 s after the scene loaded: within the window of the scene's start.
    tw.StepSeconds(0.25 - kFrame);
    // The chain goes from 1 to 2 and scores 2 * 2 - 2 = 2.
    EXPECT_EQ(lv.Cut(), 2);
    EXPECT_EQ(lv.ComboTexts(), std::vector<std::string>({"COMBO +2!!"}));

    // A gap of exactly the window restarts the chain, without a text.
    tw.StepSeconds(0.5);
    // Eight frames make exactly 0.5 s; chaining needs a gap shorter than the window, so this cut
    // scores 1.
    EXPECT_EQ(lv.Cut(), 1);
    EXPECT_EQ(lv.counter->ComboAmount(), 1);
    EXPECT_EQ(lv.ComboTexts().size(), 1u);

    // After a break, four cuts 0.125 s apart score 1, 2, 4 and 6.
    tw.StepSeconds(1.0);
    std::vector<int32_t> points;
    for (int i = 0; i < 4; ++i) {
        if (i) tw.StepSeconds(0.125);
        points.push_back(lv.Cut());
    }
    // The first cut restarts the chain and scores a flat 1; lengths 2, 3 and 4 give 2 * 2 - 2, 2 *
    // 3 - 2 and 2 * 4 - 2.
    EXPECT_EQ(points, std::vector<int32_t>({1, 2, 4, 6}));
    EXPECT_EQ(lv.ComboTexts(),
              std::vector<std::string>({"COMBO +2!!", "COMBO +2!!", "COMBO +3!!", "COMBO +4!!"}));
    EXPECT_EQ(SaveData::GetTotalStarCount(), 0);
}

TEST_F(StarCounterTest, TheComboStarComesFromTheFirstChainedCutReachingTheGoal) {
    struct Case {
        int32_t comboRequired;
        int cutOfStar;  // 1-based cut of a fresh chain that earns the star
    };
    // A goal of 1 is met only on the second cut, because a cut that restarts the chain does not
    // earn the combo star.
    for (Case c : {Case{1, 2}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE(c.comboRequired);
        // tw is shared by the cases, so the star of the last one must go, and the chosen chapter
        // and level go with it.
        engine::Store::Instance().DeleteAll();
        SaveData::SetSavedCurrentChapter(1);
        SaveData::SetSavedCurrentLevel(3);
        Level lv = BuildLevel(tw, Table(1, 3, c.comboRequired, 1000, 1000), 0.5f);
        tw.StepSeconds(1.0);  // past the window of the scene's start: the first cut restarts
        for (int cut = 1; cut <= 3; ++cut) {
            lv.Cut();
            EXPECT_EQ(SaveData::GetTotalStarCount(), cut >= c.cutOfStar ? 1 : 0) << "cut " << cut;
            tw.StepSeconds(0.125);
        }
        EXPECT_TRUE(lv.Ticked(StarCounter::StarCombo));
    }
}

TEST_F(StarCounterTest, AStarIsSavedOnceAndOpensTheNextLevel) {
    // With a window of 0 no gap is short enough to chain, so each cut restarts and is worth 1.
    Level lv = BuildLevel(tw, Table(1, 3, 50, 50, 1000), 0);
    lv.gm->IncreaseScore(49);
    lv.Cut();  // 49 before the cut: no star, though the score becomes 50
    EXPECT_EQ(SaveData::GetTotalStarCount(), 0);
    EXPECT_EQ(SaveData::LoadMaxLevelUnlocked(1), 1);

    lv.Cut();  // 50 before the cut
    EXPECT_EQ(SaveData::GetTotalStarCount(), 1);
    // The star of level 3 opens level 3 + 1 = 4, passing over level 2.
    EXPECT_EQ(SaveData::LoadMaxLevelUnlocked(1), 4);
    EXPECT_EQ(lv.LitIcons(), 1);
    EXPECT_TRUE(lv.Ticked(StarCounter::StarScore));
    EXPECT_EQ(lv.counter->StarObtained(), 1);

    // Every later cut asks again and stops at the stored star.
    lv.Cut();
    lv.Cut();
    EXPECT_EQ(SaveData::GetTotalStarCount(), 1);
    EXPECT_EQ(lv.LitIcons(), 1);
    EXPECT_EQ(lv.counter->StarObtained(), 1);
    EXPECT_FALSE(lv.win->ActiveSelf());
}

TEST_F(StarCounterTest, TheNextLevelOpensOnlyAboveWhatIsOpen) {
    struct Case {
        int32_t level, openBefore, openAfter;
    };
    // Level 12 opens 13, above the 12 already open; level 3 would open 4, which is below 7, so 7
    // stays.
    for (Case c : {Case{12, 12, 13}, Case{3, 7, 7}}) {
        SCOPED_TRACE(c.level);
        engine::Store::Instance().DeleteAll();
        SaveData::SetSavedCurrentChapter(1);
        SaveData::SetSavedCurrentLevel(c.level);
        SaveData::SaveMaxLevelUnlocked(1, c.openBefore);
        // A score goal of 0 is met by the first cut, while the score is still 0.
        Level lv = BuildLevel(tw, Table(1, c.level, 50, 0, 1000), 0);
        lv.Cut();
        EXPECT_EQ(SaveData::GetTotalStarCount(), 1);
        EXPECT_EQ(SaveData::LoadMaxLevelUnlocked(1), c.openAfter);
    }
}

TEST_F(StarCounterTest, TheExperienceGoalIsATenthOfTheScoreBeforeTheCut) {
    Level lv = BuildLevel(tw, Table(1, 3, 50, 1000, 6), 0);
    // 59 / 10 stays below the goal of 6; the first cut brings the score to 60, which the second
    // one sees.
    lv.gm->IncreaseScore(59);
    lv.Cut();
    EXPECT_EQ(SaveData::GetTotalStarCount(), 0);
    lv.Cut();  // 60 before
    EXPECT_TRUE(lv.Ticked(StarCounter::StarXp));
    EXPECT_EQ(SaveData::GetTotalStarCount(), 1);
}

TEST_F(StarCounterTest, TheThirdStarWinsAndBanksTheScoreBeforeTheWinningCut) {
    SaveData::SaveStar(1, 3, StarCounter::StarCombo);
    SaveData::SaveStar(1, 3, StarCounter::StarXp);
    SaveData::SetSavedPoints(100);
    SaveData::SetSavedXp(7);
    Level lv = BuildLevel(tw, Table(1, 3, 50, 40, 1), 0);
    lv.gm->IncreaseScore(43);
    ASSERT_EQ(lv.LitIcons(), 2);

    lv.Cut();
    EXPECT_TRUE(lv.win->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // 100 + 43 = 143 points. Experience gains 43 / 10 = 4, the fraction dropped: 7 + 4 = 11.
    EXPECT_EQ(SaveData::SavedPoints(), 143);
    EXPECT_EQ(SaveData::SavedXp(), 11);
    EXPECT_EQ(lv.LitIcons(), 3);
    // The winning cut's own point reaches the game's score only afterwards.
    EXPECT_EQ(lv.gm->CurrentScore(), 44);
    EXPECT_FALSE(lv.gameOver->ActiveSelf());
}

// At the largest balances the win's sums wrap around in 32 bits, as the stored integers do.
TEST_F(StarCounterTest, TheWinAtTheLargestBalancesWrapsAround) {
    SaveData::SaveStar(1, 3, StarCounter::StarCombo);
    SaveData::SaveStar(1, 3, StarCounter::StarXp);
    SaveData::SetSavedPoints(INT32_MAX);
    SaveData::SetSavedXp(INT32_MAX);
    Level lv = BuildLevel(tw, Table(1, 3, 50, 40, 1), 0);
    lv.gm->IncreaseScore(43);
    lv.Cut();
    EXPECT_TRUE(lv.win->ActiveSelf());
    // INT32_MAX + 43 wraps to INT32_MIN + 42, and INT32_MAX + 4 to INT32_MIN + 3.
    EXPECT_EQ(SaveData::SavedPoints(), INT32_MIN + 42);
    EXPECT_EQ(SaveData::SavedXp(), INT32_MIN + 3);
}

TEST_F(StarCounterTest, ANewStarWithNoLifeLeftEndsTheGame) {
    Level lv = BuildLevel(tw, Table(1, 3, 50, 0, 1000), 0);
    // The cut meets the score goal of 0, but with life at 0 the new star opens the game-over panel
    // and stops time.
    lv.gm->lifePoint = 0;
    lv.Cut();
    EXPECT_TRUE(lv.gameOver->ActiveSelf());
    EXPECT_FALSE(lv.win->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST_F(StarCounterTest, TheCutReachesOnlyALiveCounter) {
    Level lv = BuildLevel(tw, Table(1, 3, 50, 1000, 1000));
    EXPECT_TRUE(LevelHooks::GoalKeeperPresent());
    // A scene without a counter replaces the level, and both the shared Instance and the hook must
    // notice, since GoalKeeperPresent tells a cut whether there are goals to check.
    tw.LoadCodeScene("Classique", [](engine::World& w) { w.CreateEntity("Empty"); });
    EXPECT_FALSE(StarCounter::Instance);
    EXPECT_FALSE(LevelHooks::GoalKeeperPresent());
}

TEST(LevelObjectiveScTest, TheGoalTableLoadsFromItsDataFileWithItsLabels) {
    TestWorld tw;
    {
        std::ofstream(tw.DataDir() + "/level_objectives.json")
            << R"({"levelObjectives": [{"chapterNo": 2, "levelNo": 5, "comboRequired": 3, "scoreRequired": 90,
                  "xpRequired": 11}]})";
        std::ofstream(tw.DataDir() + "/bad_objectives.json")
            << R"({"levelObjectives": [{"chapterNo": "two"}]})";
    }
    // The content directory is global state; it is put back right after the loads, ahead of the
    // ASSERTs, which would leave the test early.
    const std::string content = engine::Assets::ContentDir();
    engine::Assets::SetContentDir(tw.DataDir());
    auto table = engine::Assets::Load<LevelObjectiveSc>("level_objectives.json");
    auto bad = engine::Assets::Load<LevelObjectiveSc>("bad_objectives.json");
    engine::Assets::SetContentDir(content);

    ASSERT_TRUE(table);
    const Objective* o = table->Find(2, 5);
    ASSERT_NE(o, nullptr);
    // The file holds no name; the label is made from the two numbers.
    EXPECT_EQ(o->levelName, "Chapter 2 Level 5");
    EXPECT_EQ(o->scoreRequired, 90);
    EXPECT_EQ(table->Find(5, 2), nullptr);
    // A string where a number belongs fails the whole load: nothing comes back and an error naming
    // the file is logged.
    EXPECT_FALSE(bad);
    EXPECT_TRUE(tw.LoggedContaining("bad_objectives.json", engine::LogLevel::Error));
}
