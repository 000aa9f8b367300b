/*
 * Checks how LevelManager turns save data into the state of a map's buttons. Tests write stars,
 * points, experience and unlocked levels first, then BuildMap loads the scene; enabling the
 * manager compares the unlock conditions, raises the stored chapter, sets which buttons can be
 * clicked, adds or removes lock overlays and shows earned stars. Later changes to the save data
 * are picked up on the next enable, which Reenable forces. A Step has to follow before a removed
 * overlay is really gone, since destroyed entities linger until the frame ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Widgets.h"
#include "game/levels/LevelManager.h"
#include "game/save/SaveData.h"
#include "support/TestWorld.h"

using namespace game;
using engine::Button;
using engine::Entity;
using engine::Ref;
using testing_support::TestWorld;

namespace {

constexpr int kChapters = 3;
constexpr int kLevels = 3;

// Chapters and levels are numbered from 1 here as in the save data, while the manager's vectors
// start at 0: Chapter(2) is chapterButtons[1].
struct Map {
    Ref<LevelManager> manager;
    Ref<Entity> managerEntity;

    ChapterButton& Chapter(int c) const { return manager->chapterButtons[c - 1]; }
    Button& ChapterBtn(int c) const { return *Chapter(c).chapterButton; }
    Button& LevelBtn(int c, int l) const { return *Chapter(c).levelButtons[l - 1]; }
    // Overlays that stay after this frame's destroys.
    static int Locks(const Button& b) {
        // An overlay marked for destruction is still among the children until then, so it is
        // skipped; otherwise a count taken before the next step would include it.
        int n = 0;
        for (Entity* child : b.GetEntity().Children())
            n += child->Name() == "LockImage" && !child->IsBeingDestroyed() ? 1 : 0;
        return n;
    }
    static bool WinStar(const Button& b, int n) {
        return b.GetEntity().FindChild("WinStar" + std::to_string(n))->ActiveSelf();
    }
    void Reenable() const {
        managerEntity->SetActive(false);
        managerEntity->SetActive(true);
    }
};

// The map: three chapters of three levels, each level button with its three hidden star pictures.
Map BuildMap(TestWorld& tw, std::vector<ChapterUnlockCondition> conditions = {}) {
    Map map;
    tw.LoadCodeScene("Level1", [&](engine::World& w) {
        std::vector<ChapterButton> chapters;
        for (int c = 1; c <= kChapters; ++c) {
            ChapterButton chapter;
            chapter.chapterButton = &w.CreateEntity("Chapter" + std::to_string(c)).AddComponent<Button>();
            Entity& panel = w.CreateEntity("Levels" + std::to_string(c));
            // Panels start hidden, so an active one proves that a click on its chapter button was
            // accepted.
            panel.SetActive(false);
            chapter.levelParent = &panel;
            for (int l = 1; l <= kLevels; ++l) {
                Entity& level = w.CreateEntity("Level" + std::to_string(l), &panel);
                chapter.levelButtons.push_back(&level.AddComponent<Button>());
                for (int n = 1; n <= 3; ++n)
                    w.CreateEntity("WinStar" + std::to_string(n), &level).SetActive(false);
            }
            chapters.push_back(chapter);
        }
        Entity& e = w.CreateEntity("LevelManager");
        auto& manager = e.AddComponent<LevelManager>();
        manager.chapterButtons = chapters;
        manager.chapterUnlockConditions = std::move(conditions);
        manager.lockImage =
            std::make_shared<engine::CodeTemplate>("Lock", [](engine::World& ww, Entity* parent) -> Entity& {
                Entity& lock = ww.CreateEntity("Lock", parent);
                // The scale of 4 tells the two placements apart: chapter overlays keep it, level
                // overlays are set to 0.1. The manager also renames the copy, as the tests look
                // for "LockImage".
                lock.GetTransform().SetLocalScale({4, 4, 1});
                return lock;
            });
        map.manager = &manager;
        map.managerEntity = &e;
    });
    return map;
}

// `n` stars spread over the levels of chapter 1 onward (three per level).
void AddStars(int n) {
    const char* ids[] = {"star_combo", "star_score", "star_xp"};
    // For i = 37 this gives chapter 1 + 37 / 36 = 2, level 1 + 12 % 12 = 1 and ids[1],
    // "star_score". A chapter takes 36 stars, so stars of levels that the three-level map does not
    // show count towards the conditions as well.
    for (int i = 0; i < n; ++i) SaveData::SaveStar(1 + i / 36, 1 + (i / 3) % 12, ids[i % 3]);
}

}  // namespace

TEST(LevelManagerTest, AnEmptyRecordOpensTheFirstLevelOfTheFirstChapterOnly) {
    TestWorld tw;
    Map map = BuildMap(tw);
    tw.Step();

    EXPECT_TRUE(map.ChapterBtn(1).Interactable());
    EXPECT_EQ(Map::Locks(map.ChapterBtn(1)), 0);
    EXPECT_TRUE(map.LevelBtn(1, 1).Interactable());
    EXPECT_EQ(Map::Locks(map.LevelBtn(1, 1)), 0);
    for (int c = 1; c <= kChapters; ++c) {
        SCOPED_TRACE(c);
        if (c > 1) {
            EXPECT_FALSE(map.ChapterBtn(c).Interactable());
            EXPECT_EQ(Map::Locks(map.ChapterBtn(c)), 1);
            // A locked chapter's first level carries no overlay but cannot be clicked.
            EXPECT_FALSE(map.LevelBtn(c, 1).Interactable());
            EXPECT_EQ(Map::Locks(map.LevelBtn(c, 1)), 0);
        }
        for (int l = 2; l <= kLevels; ++l) {
            EXPECT_FALSE(map.LevelBtn(c, l).Interactable());
            ASSERT_EQ(Map::Locks(map.LevelBtn(c, l)), 1);
            Entity* lock = map.LevelBtn(c, l).GetEntity().FindChild("LockImage");
            EXPECT_EQ(lock->GetTransform().LocalScale(), engine::Vec3(0.1f, 0.1f, 1));
        }
    }
    // Chapter overlays keep the template's own placement.
    EXPECT_EQ(map.ChapterBtn(2).GetEntity().FindChild("LockImage")->GetTransform().LocalScale(),
              engine::Vec3(4, 4, 1));

    // A click on a locked button is dropped, so its panel stays hidden.
    map.ChapterBtn(2).Click();
    EXPECT_FALSE(map.Chapter(2).levelParent->ActiveSelf());
    map.ChapterBtn(1).Click();
    EXPECT_TRUE(map.Chapter(1).levelParent->ActiveSelf());
    EXPECT_EQ(SaveData::SavedCurrentChapter(), 1);
    map.LevelBtn(1, 1).Click();
    EXPECT_EQ(SaveData::SavedCurrentLevel(), 1);
}

TEST(LevelManagerTest, UnlockConditionsApplyInAnyOrderAndNeedAllThree) {
    struct Case {
        int stars, xp, points;
        int32_t chapterAfter;
    };
    // An entry reads chapter, experience, points, stars. Chapter 3 stands first so that the result
    // cannot depend on a sorted list.
    const std::vector<ChapterUnlockCondition> conditions = {{3, 200, 2000, 30}, {2, 50, 500, 10}};
    // Meeting a value exactly is enough: 200 and 2000 open chapter 3. 12 stars miss the 30 for
    // chapter 3 but reach the 10 for chapter 2; 499 points fall one short of 500; 9 stars fall one
    // short of 10 whatever the rest.
    for (Case c :
         {Case{35, 200, 2000, 3}, Case{12, 200, 2000, 2}, Case{12, 50, 499, 1}, Case{9, 1000, 9000, 1}}) {
        SCOPED_TRACE(c.stars * 100000 + c.points);
        TestWorld tw;
        AddStars(c.stars);
        SaveData::SetSavedXp(c.xp);
        SaveData::SetSavedPoints(c.points);
        Map map = BuildMap(tw, conditions);
        // Read without a Step: the unlock is stored while the scene loads.
        EXPECT_EQ(SaveData::SavedChapterUnlocked(), c.chapterAfter);
        for (int k = 1; k <= kChapters; ++k)
            EXPECT_EQ(map.ChapterBtn(k).Interactable(), k <= c.chapterAfter) << "chapter " << k;
    }
}

TEST(LevelManagerTest, TheStoredChapterIsNeverLowered) {
    TestWorld tw;
    SaveData::SetSavedChapterUnlocked(5);
    // The condition for chapter 2 needs nothing and is therefore met, yet it must not pull the
    // stored 5 down to 2. A stored chapter beyond the map's three simply opens them all.
    Map map = BuildMap(tw, {{2, 0, 0, 0}});
    tw.Step();
    EXPECT_EQ(SaveData::SavedChapterUnlocked(), 5);
    for (int c = 1; c <= kChapters; ++c) {
        EXPECT_TRUE(map.ChapterBtn(c).Interactable());
        EXPECT_EQ(Map::Locks(map.ChapterBtn(c)), 0);
    }
}

TEST(LevelManagerTest, OpenLevelsShowTheirEarnedStars) {
    TestWorld tw;
    SaveData::SaveMaxLevelUnlocked(1, kLevels + 1);  // a star on the last level opens one more
    // The pictures fill from the first by count, not by kind: score and xp on level 2 light
    // WinStar1 and WinStar2.
    SaveData::SaveStar(1, 2, "star_score");
    SaveData::SaveStar(1, 2, "star_xp");
    SaveData::SaveStar(1, 3, "star_combo");
    Map map = BuildMap(tw);
    for (int l = 1; l <= kLevels; ++l) EXPECT_TRUE(map.LevelBtn(1, l).Interactable()) << l;
    EXPECT_FALSE(Map::WinStar(map.LevelBtn(1, 1), 1));
    EXPECT_TRUE(Map::WinStar(map.LevelBtn(1, 2), 1));
    EXPECT_TRUE(Map::WinStar(map.LevelBtn(1, 2), 2));
    EXPECT_FALSE(Map::WinStar(map.LevelBtn(1, 2), 3));
    EXPECT_TRUE(Map::WinStar(map.LevelBtn(1, 3), 1));
    EXPECT_FALSE(Map::WinStar(map.LevelBtn(1, 3), 2));
}

TEST(LevelManagerTest, ClicksStoreTheChoiceOnceWhateverTheEnables) {
    TestWorld tw;
    SaveData::SetSavedChapterUnlocked(2);
    SaveData::SaveMaxLevelUnlocked(2, 2);
    Map map = BuildMap(tw);
    // A second enable must not add a second listener, or one click would run its handler twice.
    map.Reenable();
    EXPECT_EQ(map.ChapterBtn(2).onClick.RuntimeCount(), 1u);
    EXPECT_EQ(map.LevelBtn(2, 2).onClick.RuntimeCount(), 1u);

    // The choice of chapter and the choice of level are stored apart.
    map.ChapterBtn(2).Click();
    map.ChapterBtn(1).Click();
    EXPECT_TRUE(map.Chapter(2).levelParent->ActiveSelf());
    // This click stores the level alone, so chapter 1 from the last chapter click stays although
    // the button belongs to chapter 2.
    map.LevelBtn(2, 2).Click();
    EXPECT_EQ(SaveData::SavedCurrentChapter(), 1);
    EXPECT_EQ(SaveData::SavedCurrentLevel(), 2);
}

TEST(LevelManagerTest, ButtonsOpenedSinceTheLastEnableLoseTheirOverlay) {
    TestWorld tw;
    Map map = BuildMap(tw, {{2, 0, 100, 0}});
    map.Reenable();  // still locked: one overlay per button all the same
    tw.Step();
    EXPECT_EQ(Map::Locks(map.ChapterBtn(2)), 1);
    EXPECT_EQ(Map::Locks(map.LevelBtn(1, 2)), 1);

    SaveData::SetSavedPoints(100);
    SaveData::SaveMaxLevelUnlocked(1, 2);
    map.Reenable();
    tw.Step();
    EXPECT_EQ(map.ChapterBtn(2).GetEntity().FindChild("LockImage"), nullptr);
    EXPECT_EQ(map.LevelBtn(1, 2).GetEntity().FindChild("LockImage"), nullptr);
    EXPECT_EQ(Map::Locks(map.LevelBtn(1, 3)), 1);
    // An opened chapter gives only its first level, so its second keeps the overlay.
    EXPECT_EQ(Map::Locks(map.LevelBtn(2, 2)), 1);
    EXPECT_TRUE(map.ChapterBtn(2).Interactable());
}
