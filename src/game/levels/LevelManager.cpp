/*
 * Rebuilds the level-selection screen from the save record each time it is enabled. The order in
 * OnEnable matters: UnlockChapters may raise the stored chapter, which SetupLevelButton then reads
 * to arm the buttons and UpdateLockOverlays reads to place the locks. SetupLevelButton first
 * switches every button off and hides the level panels, then opens only what the record allows.
 */
#include "game/levels/LevelManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/ui/Widgets.h"
#include "game/save/SaveData.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LevelManager) {
    t.Field("lockImage", &LevelManager::lockImage);
    t.Field("chapterButtons", &LevelManager::chapterButtons);
    t.Field("chapterUnlockConditions", &LevelManager::chapterUnlockConditions);
}

namespace {

constexpr const char* kLockName = "LockImage";

// A lock already marked for destruction may still be listed among the children. It does not count,
// or AddLock would skip a button that is about to lose its overlay.
engine::Entity* LiveLock(const engine::Entity& button) {
    for (engine::Entity* child : button.Children())
        if (child->Name() == kLockName && !child->IsBeingDestroyed()) return child;
    return nullptr;
}

// Every overlay goes, so a button enabled locked several times opens clean.
void RemoveLocks(engine::Entity& button) {
    for (engine::Entity* child : button.Children())
        if (child->Name() == kLockName) engine::Destroy(child);
}

void AddLock(engine::World& world, const std::shared_ptr<const engine::Template>& lockImage,
             engine::Entity& button, bool levelButton) {
    // One overlay per button, however often the screen is enabled while it is locked.
    if (LiveLock(button)) return;
    if (!lockImage) {
        engine::Log::Error("LevelManager: no lock overlay template (lockImage) for \"" + button.Path() +
                           "\"");
        return;
    }
    engine::Entity& lock = world.Instantiate(*lockImage, &button);
    lock.SetName(kLockName);
    // Level buttons take the overlay at local scale 0.1 in x and y; chapter buttons keep the
    // template's own scale.
    if (levelButton) lock.GetTransform().SetLocalScale({0.1f, 0.1f, 1.0f});
}

// Only the first record with the chapter number is searched, so a later duplicate is ignored. The
// result points into stars and is valid only while that vector lives unchanged.
const LevelData* FindLevel(const std::vector<ChapterData>& stars, int32_t chapter, int32_t level) {
    for (const auto& c : stars) {
        if (c.chapterNumber != chapter) continue;
        for (const auto& l : c.levelData)
            if (l.levelNumber == level) return &l;
        return nullptr;
    }
    return nullptr;
}

}  // namespace

void LevelManager::OnEnable() {
    UnlockChapters();
    SetupLevelButton();
    UpdateLockOverlays();
}

void LevelManager::UnlockChapters() {
    const int32_t stars = SaveData::GetTotalStarCount();
    const int32_t xp = SaveData::SavedXp();
    const int32_t points = SaveData::SavedPoints();
    // The stored chapter only rises, so the list need not be sorted.
    for (const auto& condition : chapterUnlockConditions) {
        // All three totals must reach their thresholds, equality included. With chapter 2 stored,
        // met conditions for 4 and then 3 store 4 and skip 3. Chapters open from 1 up to the
        // stored number, so meeting the condition for 4 opens 3 as well.
        if (stars >= condition.star && xp >= condition.xp && points >= condition.points &&
            SaveData::SavedChapterUnlocked() < condition.chapterNumber)
            SaveData::SetSavedChapterUnlocked(condition.chapterNumber);
    }
}

void LevelManager::SetupLevelButton() {
    // Capped because it indexes chapterButtons below: 5 stored chapters with 3 buttons give 3.
    chaptersUnlocked =
        std::min<int32_t>(SaveData::SavedChapterUnlocked(), static_cast<int32_t>(chapterButtons.size()));

    for (auto& chapter : chapterButtons) {
        if (chapter.chapterButton) chapter.chapterButton->SetInteractable(false);
        if (chapter.levelParent) chapter.levelParent->SetActive(false);
        for (auto& level : chapter.levelButtons)
            if (level) level->SetInteractable(false);
    }

    for (int32_t c = 1; c <= chaptersUnlocked; ++c) {
        ChapterButton& chapter = chapterButtons[static_cast<size_t>(c - 1)];
        if (chapter.chapterButton) {
            chapter.chapterButton->SetInteractable(true);
            // Only the clicks this screen added go; the scene's own stay.
            chapter.chapterButton->onClick.RemoveAllListeners();
            // The handler outlives this loop, so it captures the chapter number and the panel
            // reference by value instead of referring to the list entry.
            engine::Ref<engine::Entity> levelParent = chapter.levelParent;
            chapter.chapterButton->onClick.AddListener([c, levelParent] {
                SaveData::SetSavedCurrentChapter(c);
                if (levelParent) levelParent->SetActive(true);
            });
        }

        levelsUnlocked = std::min<int32_t>(SaveData::LoadMaxLevelUnlocked(c),
                                           static_cast<int32_t>(chapter.levelButtons.size()));
        for (int32_t l = 1; l <= levelsUnlocked; ++l) {
            engine::Button* button = chapter.levelButtons[static_cast<size_t>(l - 1)].Get();
            // An empty slot is skipped but keeps its number, so the buttons after it still stand
            // for the same levels.
            if (!button) continue;
            button->SetInteractable(true);
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([l] { SaveData::SetSavedCurrentLevel(l); });

            const std::vector<ChapterData> stars = SaveData::LoadStarData();
            const LevelData* earned = FindLevel(stars, c, l);
            if (!earned) continue;
            // Stars are shown by count, not by goal: two earned goals of whatever kind turn on
            // WinStar1 and WinStar2.
            for (size_t n = 1; n <= earned->starData.size(); ++n)
                if (engine::Entity* star =
                        button->GetEntity().FindChild("WinStar" + engine::text::IntToText(n)))
                    star->SetActive(true);
        }
    }
}

void LevelManager::UpdateLockOverlays() {
    // Not capped like chaptersUnlocked, since here it is only compared with k and never used as an
    // index.
    const int32_t open = SaveData::SavedChapterUnlocked();
    for (size_t i = 0; i < chapterButtons.size(); ++i) {
        const int32_t k = static_cast<int32_t>(i) + 1;
        ChapterButton& chapter = chapterButtons[i];
        if (chapter.chapterButton) {
            engine::Entity& button = chapter.chapterButton->GetEntity();
            if (k > open)
                AddLock(GetWorld(), lockImage, button, false);
            else
                RemoveLocks(button);
        }
        // A locked chapter's levels are overlaid against its own highest open level too.
        const int32_t maxLevel = SaveData::LoadMaxLevelUnlocked(k);
        for (size_t j = 0; j < chapter.levelButtons.size(); ++j) {
            engine::Button* level = chapter.levelButtons[j].Get();
            if (!level) continue;
            // With a highest open level of 4, j = 3 is level 4 and stays clear, while j = 4 is
            // level 5 and gets a lock.
            if (static_cast<int32_t>(j) + 1 > maxLevel)
                AddLock(GetWorld(), lockImage, level->GetEntity(), true);
            else
                RemoveLocks(level->GetEntity());
        }
    }
}

}  // namespace game
