/*
 * Keeps a table of current and best scores per scene and runs a game from it. Awake and Start load
 * the table from the store, IncreaseScore changes it and the labels, and LoseLP takes lives until
 * Death banks the score, freezes time and shows the panel. RestartGame and Continue are the two
 * ways here to let time run again after that. Most methods find their table entry through
 * curSceneName, which is set in Start, so scoring has to wait until then.
 */
#include "game/play/GameManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Store.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/play/CutPieces.h"
#include "game/presentation/AnimateUi.h"
#include "game/save/CurrencyManager.h"
#include "game/save/SaveData.h"

namespace game {

using engine::Vec3;

ENGINE_REGISTER_COMPONENT(GameManager) {
    t.Field("lifePoint", &GameManager::lifePoint);
    t.Field("lifePoints", &GameManager::lifePoints);
    t.Field("scoreText", &GameManager::scoreText);
    t.Field("highscoreText", &GameManager::highscoreText);
    t.Field("floatingPoints", &GameManager::floatingPoints);
    t.Field("gameOverPanel", &GameManager::gameOverPanel);
    t.Field("winPanel", &GameManager::winPanel);
    t.Field("gameOverPanelScoreText", &GameManager::gameOverPanelScoreText);
    t.Field("gameOverPanelHighScoreText", &GameManager::gameOverPanelHighScoreText);
    t.Field("sliceSounds", &GameManager::sliceSounds);
    t.Field("soundExplode", &GameManager::soundExplode);
    t.Field("canvasItemHolder", &GameManager::canvasItemHolder);
    t.Field("canvasItemHolder2", &GameManager::canvasItemHolder2);
    t.Field("animateUi", &GameManager::animateUi);
    t.Action("NewGame", &GameManager::NewGame);
    t.Action("RestartGame", &GameManager::RestartGame);
    t.Action("Continue", &GameManager::Continue);
}

namespace {

// The variable exists only so that the registration runs during static initialisation; the comma
// expression gives it the value true. The registered callback empties the static instance, which
// would otherwise outlive a run.
[[maybe_unused]] const bool kReset = (engine::RegisterRunReset([] { GameManager::instance.Reset(); }), true);

// Labels are optional: an empty Ref is skipped, so a scene may leave any of them out.
void Show(const engine::Ref<engine::Text>& label, int32_t value) {
    if (label) label->SetText(engine::text::IntToText(value));
}

void PlayOneOf(const engine::Ref<engine::AudioSource>& source,
               const std::vector<std::shared_ptr<engine::AudioClip>>& clips, const char* what) {
    if (clips.empty() || !source) {
        engine::Log::Error(std::string("GameManager has no ") + what +
                           " to play (clips or sound source missing)");
        return;
    }
    // Range excludes its upper bound, so with 4 clips the index is 0 to 3. An empty list has
    // already returned above, as there would be no valid index to draw.
    const auto& clip = clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
    source->PlayOneShot(clip);
}

}  // namespace

const std::vector<std::string>& GameManager::SceneNames() {
    // Built once, on the first call, and shared afterwards. The level names run from "Level1-1" to
    // "Level3-12" without zero padding, and each name is also the store key of that scene's best
    // score, so changing one loses its saved best.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"Classique", "Timer", "IntroStory"};
        for (int chapter = 1; chapter <= 3; ++chapter)
            for (int level = 1; level <= 12; ++level)
                n.push_back("Level" + std::to_string(chapter) + "-" + std::to_string(level));
        return n;
    }();
    return names;
}

std::array<int32_t, 2>* GameManager::Entry(const std::string& scene) {
    // Uses find rather than the index operator, which would silently add an entry for an unknown
    // scene.
    auto it = scores.find(scene);
    if (it != scores.end()) return &it->second;
    engine::Log::Error("GameManager: scene \"" + scene + "\" keeps no score");
    return nullptr;
}

const std::array<int32_t, 2>* GameManager::Entry(const std::string& scene) const {
    // The cast only lets both overloads share one lookup; the other Entry does not change the
    // table.
    return const_cast<GameManager*>(this)->Entry(scene);
}

void GameManager::Awake() {
    CurrencyManager::UpdateCurrencies();
    audioSource = GetComponent<engine::AudioSource>();
    if (gameOverPanel) gameOverPanel->SetActive(false);
    // curSceneName is not set before Start, so this call fills the table but finds no entry to
    // show in highscoreText; the call in Start does that.
    GetHighscore();
    instance = this;
    // The time scale is global, so a freeze left by an earlier scene has to be undone here.
    engine::Time::SetTimeScale(1);
}

void GameManager::Start() {
    bombSFX = GetComponent<engine::AudioSource>();
    // Has to come before GetHighscore and UpdateGameOverPanel, which look up their entry by this
    // name.
    curSceneName = GetWorld().ActiveSceneName();
    GetHighscore();
    NewGame();
    UpdateGameOverPanel();
}

void GameManager::GetHighscore() {
    // Rebuilds the whole table, so every current score goes back to 0. Calling this in the middle
    // of a game would lose the running score.
    scores.clear();
    auto& store = engine::Store::Instance();
    for (const auto& name : SceneNames()) scores[name] = {0, store.GetInt(name, 0)};
    if (auto it = scores.find(curSceneName); it != scores.end()) Show(highscoreText, it->second[1]);
    // Also flushes a best that IncreaseScore has set in the store but not yet written out.
    store.Save();
}

void GameManager::NewGame() {
    const std::string& scene = GetWorld().ActiveSceneName();
    if (auto* entry = Entry(scene)) Show(highscoreText, (*entry)[1]);
    // "Timer" and "IntroStory" match neither prefix and keep the lifePoint they have.
    if (engine::text::StartsWith(scene, "Level") || engine::text::StartsWith(scene, "Classique"))
        lifePoint = 3;
}

void GameManager::CreateScoreVisualisation(const Vec3& pos, const std::string& mess) {
    cut::ShowFloatingText(GetWorld(), floatingPoints, pos, mess, "GameManager");
}

void GameManager::IncreaseScore(int32_t points) {
    auto* entry = Entry(curSceneName);
    if (!entry) return;
    // Bound by reference, so the changes below go straight into the table.
    auto& [current, best] = *entry;
    current += points;
    Show(scoreText, current);
    // The best is stored (not flushed) only when beaten, not when equalled.
    if (current > best) {
        best = current;
        engine::Store::Instance().SetInt(curSceneName, best);
        Show(highscoreText, best);
    }
}

int32_t GameManager::CurrentScore() const {
    // Asks the world for the scene instead of using curSceneName, so it also works before Start. A
    // scene outside the list counts as 0.
    const auto* entry = Entry(GetWorld().ActiveSceneName());
    return entry ? (*entry)[0] : 0;
}

void GameManager::LoseLP() {
    // Nothing after the end, so two losses in one physics step end the game once.
    if (lifePoint == 0) return;
    // Lowered first because the new count is also the index of the icon to hide: going from 3 to 2
    // lives hides lifePoints[2], and the last loss hides lifePoints[0]. A missing icon is logged,
    // but the life is lost all the same.
    --lifePoint;
    if (lifePoint >= 0 && static_cast<size_t>(lifePoint) < lifePoints.size() && lifePoints[lifePoint])
        lifePoints[lifePoint]->SetEnabled(false);
    else
        engine::Log::Error("GameManager has no life icon " + engine::text::IntToText(lifePoint));
    if (lifePoint <= 0) {
        Death();
        UpdateGameOverPanel();
    }
}

void GameManager::BankScore() const {
    const int32_t score = CurrentScore();
    SaveData::SetSavedPoints(engine::WrappingAdd(SaveData::SavedPoints(), score));
    // The tenth is rounded toward zero: a score of 57 adds 57 points and 5 xp, and a score of 9
    // adds no xp.
    SaveData::SetSavedXp(engine::WrappingAdd(SaveData::SavedXp(), engine::text::DivTowardZero(score, 10)));
}

void GameManager::Death() {
    // Each call adds the score to the save again, so Death may run only once per game. The zero
    // check at the top of LoseLP ensures that for lost lives.
    BankScore();
    engine::Time::SetTimeScale(0);
    if (gameOverPanel) gameOverPanel->SetActive(true);
}

void GameManager::UpdateGameOverPanel() {
    // Looks the scene up directly rather than through Entry, so an unlisted scene leaves the panel
    // as it is without logging an error.
    auto it = scores.find(curSceneName);
    if (it == scores.end()) return;
    Show(gameOverPanelScoreText, it->second[0]);
    Show(gameOverPanelHighScoreText, it->second[1]);
}

void GameManager::PlayRandomSliceSound() {
    PlayOneOf(audioSource, sliceSounds, "slice sound");
}

void GameManager::Explode() {
    PlayOneOf(bombSFX, soundExplode, "explosion sound");
}

void GameManager::ScreenShake() {
    auto* camera = engine::Camera::Main();
    if (!camera) return;
    auto& manager = engine::Tweens::Manager();
    // A new bomb starts its shakes from rest: earlier shakes jump to their end first.
    manager.CompleteAll(&camera->GetEntity());
    if (canvasItemHolder) manager.CompleteAll(&canvasItemHolder->GetEntity());
    if (canvasItemHolder2) manager.CompleteAll(&canvasItemHolder2->GetEntity());

    auto& cameraTransform = camera->GetTransform();
    engine::Tweens::DoShakePosition(cameraTransform, 0.3f, 0.5f, 10, 90, true);
    engine::Tweens::DoShakeRotation(cameraTransform, 0.3f, 0.5f, 10, 90, true);
    for (auto* holder : {canvasItemHolder.Get(), canvasItemHolder2.Get()}) {
        if (!holder) continue;
        // The tween's callbacks may still run after the holder is destroyed, for example by a
        // scene load. They hold a Ref and test it on each call instead of keeping the raw pointer.
        engine::Ref<engine::UiRect> rect = holder;
        engine::Tweens::DoShake([rect] { return rect ? rect->AnchoredPosition3D() : Vec3(0); },
                                [rect](Vec3 p) {
                                    if (rect) rect->SetAnchoredPosition3D(p);
                                },
                                0.3f, engine::Vec2(50, 50), 10, 90, true)
            ->SetTarget(&holder->GetEntity());
        engine::Tweens::DoShakeRotation(holder->GetTransform(), 0.3f, 3.0f, 10, 90, true);
    }
}

void GameManager::RestartGame() {
    if (auto* entry = Entry(curSceneName)) (*entry)[0] = 0;
    if (scoreText) scoreText->SetText("0");
    if (gameOverPanel) gameOverPanel->SetActive(false);
    auto& world = GetWorld();
    // The load takes effect after this frame; the bombs in flight go now.
    world.LoadScene(world.ActiveSceneName());
    for (auto* bomb : world.FindWithTag("Bomb")) world.Destroy(bomb);
    // Undoes the freeze from Death.
    engine::Time::SetTimeScale(1);
}

void GameManager::Continue() {
    StartRoutine(ContinueRoutine(), "ContinueRoutine");
}

engine::Routine GameManager::ContinueRoutine() {
    if (!animateUi) {
        engine::Log::Error("GameManager has no slide animation to play before play resumes (animateUi)");
        co_return;
    }
    // The animation runs on real time, so it plays while the game is frozen; this run is ours.
    auto run = StartRoutine(animateUi->RunAnimationRoutine(), "RunAnimationRoutine");
    co_await run;
    // Reached only once the awaited slide has ended, so nothing moves while it plays. If animateUi
    // is not set, the routine returns earlier and leaves the time scale as it is.
    engine::Time::SetTimeScale(1);
}

}  // namespace game
