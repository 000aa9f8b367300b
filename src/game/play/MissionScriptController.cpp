/*
 * Keeps the score table, the lives and the end of a mission game. Awake publishes the controller
 * through `instance` and builds the table; Start learns the scene name, which is the key
 * IncreaseScore and CurrentScore then look up. LoseLP has no effect until NewGame has handed out
 * lives, and the loss that uses up the last one runs Death, which stops time and fills the end
 * panel. RestartGame reloads the scene and lets time run again.
 */
#include "game/play/MissionScriptController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Store.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/ComboCounter.h"
#include "game/play/CutPieces.h"
#include "game/save/CurrencyManager.h"
#include "game/save/MoneyManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MissionScriptController) {
    t.Field("lifePoints", &MissionScriptController::lifePoints);
    t.Field("scoreText", &MissionScriptController::scoreText);
    t.Field("highscoreText", &MissionScriptController::highscoreText);
    t.Field("floatingPoints", &MissionScriptController::floatingPoints);
    t.Field("gameOverPanel", &MissionScriptController::gameOverPanel);
    t.Field("gameOverPanelScoreText", &MissionScriptController::gameOverPanelScoreText);
    t.Field("gameOverPanelMoneyText", &MissionScriptController::gameOverPanelMoneyText);
    t.Field("bonusScoreTxt", &MissionScriptController::bonusScoreTxt);
    t.Field("sliceSounds", &MissionScriptController::sliceSounds);
    t.Action("NewGame", &MissionScriptController::NewGame);
    t.Action("RestartGame", &MissionScriptController::RestartGame);
    t.Action("releaseAnimation", &MissionScriptController::releaseAnimation);
}

namespace {

// `instance` is static and outlives a scene, so a run reset has to clear it. The comma expression
// yields true only to give this registration a variable to initialize.
[[maybe_unused]] const bool kReset =
    (engine::RegisterRunReset([] { MissionScriptController::instance.Reset(); }), true);

void Show(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void Show(const engine::Ref<engine::Text>& label, int32_t value) {
    Show(label, engine::text::IntToText(value));
}

}  // namespace

// Each name is both the key in `scores` and the store key of that scene's best, so changing one
// loses the best saved under the old name.
const std::array<std::string, 3>& MissionScriptController::SceneNames() {
    static const std::array<std::string, 3> names = {"Level1", "Timer", "Niveau1"};
    return names;
}

// The pointer leads into `scores`; GetHighscore clears that map, so do not keep it across such a
// call.
std::array<int32_t, 2>* MissionScriptController::Entry(const std::string& scene, bool logMissing) {
    auto it = scores.find(scene);
    if (it != scores.end()) return &it->second;
    if (logMissing) engine::Log::Error("MissionScriptController: scene \"" + scene + "\" keeps no score");
    return nullptr;
}

int32_t MissionScriptController::CurrentScore() const {
    auto it = scores.find(curSceneName);
    return it == scores.end() ? 0 : it->second[0];
}

void MissionScriptController::Awake() {
    CurrencyManager::UpdateCurrencies();
    audioSource = GetComponent<engine::AudioSource>();
    if (gameOverPanel) gameOverPanel->SetActive(false);
    GetHighscore();  // the scene name is not known yet: only the table is built
    instance = this;
    // Death leaves the scale at 0, and a scene loaded after it would otherwise start frozen.
    engine::Time::SetTimeScale(1);
}

void MissionScriptController::Start() {
    curSceneName = GetWorld().ActiveSceneName();
    GetHighscore();
    Entry(curSceneName, true);  // says so once when the scene cannot keep a score
    UpdateGameOverPanel();
}

// Rebuilds the whole table, which also sets each current score to 0; a call in mid-game would drop
// the points made so far.
void MissionScriptController::GetHighscore() {
    scores.clear();
    auto& store = engine::Store::Instance();
    for (const auto& name : SceneNames()) scores[name] = {0, store.GetInt(name, 0)};
    if (auto* entry = Entry(curSceneName, false)) Show(highscoreText, (*entry)[1]);
    store.Save();
}

void MissionScriptController::PlayRandomSliceSound() {
    if (sliceSounds.empty() || !audioSource) {
        engine::Log::Error(
            "MissionScriptController has no slice sound to play (sliceSounds or sound source missing)");
        return;
    }
    // The upper bound counts as exclusive: with 3 sounds the index is 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(sliceSounds.size()));
    audioSource->PlayOneShot(sliceSounds[static_cast<size_t>(index)]);
}

void MissionScriptController::CreateScoreVisualisation(const engine::Vec3& pos, const std::string& mess) {
    cut::ShowFloatingText(GetWorld(), floatingPoints, pos, mess, "MissionScriptController");
}

void MissionScriptController::IncreaseScore(int32_t points) {
    auto* entry = Entry(curSceneName, true);
    if (!entry) return;
    // Bound by reference, so the changes below land in the table itself.
    auto& [current, best] = *entry;
    current += points;
    Show(scoreText, current);
    // Stored without a flush: the combo counter flushes every frame.
    if (best < current) {
        // A tie writes nothing: with a best of 10, reaching 10 leaves the store alone and reaching
        // 11 stores 11.
        best = current;
        engine::Store::Instance().SetInt(curSceneName, current);
        Show(highscoreText, best);
    }
}

// Takes one life and switches off the icon whose index equals the lives left: from 3, the losses
// turn off icons 2, 1 and 0, and the third runs Death. A missing icon is only logged; the life is
// lost all the same.
void MissionScriptController::LoseLP() {
    // No lives before NewGame, and none after the end.
    if (lifePoint == 0) return;
    --lifePoint;
    if (lifePoint >= 0 && static_cast<size_t>(lifePoint) < lifePoints.size() && lifePoints[lifePoint])
        lifePoints[lifePoint]->SetEnabled(false);
    else
        engine::Log::Error("MissionScriptController has no life icon " + engine::text::IntToText(lifePoint));
    if (lifePoint <= 0) Death();
}

void MissionScriptController::Death() {
    if (gameOverPanel) gameOverPanel->SetActive(true);
    engine::Time::SetTimeScale(0);
    UpdateGameOverPanel();
}

// Filling the panel also pays: each call passes the current score to AddMoneyWithFruits and shows
// what it returns. Start calls it with a score of 0, Death with the final one, so a further call
// would hand in the same score again.
void MissionScriptController::UpdateGameOverPanel() {
    const int32_t score = CurrentScore();
    Show(gameOverPanelScoreText, score);
    const int32_t credited = CurrencyManager::Money().AddMoneyWithFruits(score);
    Show(gameOverPanelMoneyText, credited);
    // The combo counter publishes itself on its own first frame, which may come after ours.
    if (auto* combo = ComboCounter::Instance.Get())
        Show(bonusScoreTxt, engine::text::FloatToText(combo->bonusPoint));
}

// Asks the world for the scene name instead of using `curSceneName`, so it needs the table from
// Awake but not Start.
void MissionScriptController::NewGame() {
    if (auto* entry = Entry(GetWorld().ActiveSceneName(), true)) Show(highscoreText, (*entry)[1]);
    lifePoint = 3;
}

void MissionScriptController::RestartGame() {
    if (auto* entry = Entry(curSceneName, false)) (*entry)[0] = 0;
    Show(scoreText, "0");
    if (gameOverPanel) gameOverPanel->SetActive(false);
    auto& world = GetWorld();
    // The load takes effect after this frame.
    world.LoadScene(world.ActiveSceneName());
    // The old scene stays until the load and time runs again below, so its bombs are removed at
    // once.
    for (auto* bomb : world.FindWithTag("Bomb")) world.Destroy(bomb);
    engine::Time::SetTimeScale(1);
}

void MissionScriptController::releaseAnimation() {
    engine::Time::SetTimeScale(1);
}

}  // namespace game
