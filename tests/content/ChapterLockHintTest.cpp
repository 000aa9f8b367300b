// The campaign map's locked chapters tell what opens them, from the map's own unlock conditions.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/levels/ChapterLockHint.h"
#include "game/levels/LevelManager.h"
#include "game/save/SaveData.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

struct Hint {
    bool shown;
    std::string text;
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A missing hint is
// recorded as a failure and comes back as hidden with empty text.
Hint HintOf(testing_support::TestWorld& tw, int chapter) {
    Entity* e = tw->FindByPath("Canvas/Chapter" + std::to_string(chapter) + "Button/LockHint");
    EXPECT_NE(e, nullptr) << chapter;
    if (!e) return {};
    return {e->ActiveSelf(), e->GetComponent<Text>()->GetText()};
}

}  // namespace

TEST(ChapterLockHint, LockedChaptersShowTheirOwnConditionUntilTheyOpen) {
    struct Case {
        int chapterUnlocked;
        bool hint2, hint3;
    } cases[] = {
        {1, true, true},    // a new player
        {2, false, true},   // chapter 2 opened earlier
        {3, false, false},  // everything open
    };
    for (const Case& c : cases) {
        // Each case gets its own world, and the progress is stored before the map loads, so the
        // hints are judged on their state at load.
        testing_support::TestWorld tw;
        game::SaveData::SetSavedChapterUnlocked(c.chapterUnlocked);
        ASSERT_TRUE(LoadBuildList(tw.world()));
        ASSERT_TRUE(tw->LoadSceneNow(tw->SceneIndexOf("Level1")));
        tw.Step(2);
        const auto* map = tw->FindObjectOfType<game::LevelManager>();
        ASSERT_NE(map, nullptr);
        for (const auto& condition : map->chapterUnlockConditions) {
            const Hint h = HintOf(tw, condition.chapterNumber);
            // Any chapter but 2 is compared with hint3. With chapter 2 open, the second case
            // expects chapter 2's hint hidden and chapter 3's shown.
            EXPECT_EQ(h.shown, condition.chapterNumber == 2 ? c.hint2 : c.hint3)
                << "chapter " << condition.chapterNumber << " with chapter " << c.chapterUnlocked << " open";
            if (h.shown) {
                // This ties the caption to the map's own condition; the exact wording is pinned by
                // the test below.
                EXPECT_EQ(h.text, game::ChapterLockHint::HintFor(condition));
            }
        }
        EXPECT_EQ(tw.ErrorCount(), 0);
    }
}

TEST(ChapterLockHint, TheCaptionNamesStarsExperienceAndPoints) {
    // The fields are chapter 2, 50 XP, 500 points and 18 stars, while the caption puts stars first
    // and omits the chapter. Four different numbers make a swapped field show up.
    EXPECT_EQ(game::ChapterLockHint::HintFor({2, 50, 500, 18}), "Il faut 18 ★, 50 XP\net 500 points");
}
