/*
 * Runs a timed game whose pace is set by the global time scale. Start freezes time and launches
 * the countdown routine, the player picks a duration, and PanelMinuteurDeactivated copies that
 * duration into the countdown and lets time run. Each scaled second the routine takes one off, and
 * at zero it freezes the game and shows the end panel. The score lives in this object while the
 * best score goes through the store, and ReprendreLeJeu starts over by loading the scene again.
 */
#include "game/play/MinuteurController.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Store.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MinuteurController) {
    t.Field("score", &MinuteurController::score);
    t.Field("minuteurText", &MinuteurController::minuteurText);
    t.Field("chronoText", &MinuteurController::chronoText);
    t.Field("scoreText", &MinuteurController::scoreText);
    t.Field("highscoreText", &MinuteurController::highscoreText);
    t.Field("gameOverPanel", &MinuteurController::gameOverPanel);
    t.Field("gameOverPanelScoreText", &MinuteurController::gameOverPanelScoreText);
    t.Field("gameOverPanelHighScoreText", &MinuteurController::gameOverPanelHighScoreText);
    t.Field("ButtonReactionUp", &MinuteurController::ButtonReactionUp);
    t.Field("ButtonReactionDown", &MinuteurController::ButtonReactionDown);
    t.Field("PanelMinuteurSetting", &MinuteurController::PanelMinuteurSetting);
    t.Field("pauseMenuFenetrePanel", &MinuteurController::pauseMenuFenetrePanel);
    t.Field("pauseMenuFenetre", &MinuteurController::pauseMenuFenetre);
    t.Field("panelResetMenu", &MinuteurController::panelResetMenu);
    t.Field("resetHighScoreValue", &MinuteurController::resetHighScoreValue);
    t.Field("sliceSounds", &MinuteurController::sliceSounds);
    t.Action("IncreaseAndDisplay", &MinuteurController::IncreaseAndDisplay);
    t.Action("DecreaseAndDisplay", &MinuteurController::DecreaseAndDisplay);
    t.Action("IncreaseValue", &MinuteurController::IncreaseValue);
    t.Action("Decreasevalue", &MinuteurController::Decreasevalue);
    t.Action("PanelMinuteurDeactivated", &MinuteurController::PanelMinuteurDeactivated);
    t.Action("PanelMinuteurAccueil", &MinuteurController::PanelMinuteurAccueil);
    t.Action("UpdateGameOverPanel", &MinuteurController::UpdateGameOverPanel);
    t.Action("PauseMenu", &MinuteurController::PauseMenu);
    t.Action("activeResetPanel", &MinuteurController::activeResetPanel);
    t.Action("deactiveResetPanel", &MinuteurController::deactiveResetPanel);
    t.Action("ReprendreLeJeu", &MinuteurController::ReprendreLeJeu);
}

namespace {

void Show(const engine::Ref<engine::Text>& label, const std::string& text) {
    // Labels, panels and buttons are all optional: these helpers skip an empty Ref, so the methods
    // below need no checks of their own.
    if (label) label->SetText(text);
}

void Show(const engine::Ref<engine::Text>& label, int32_t value) {
    Show(label, engine::text::IntToText(value));
}

void SetActive(const engine::Ref<engine::Entity>& panel, bool active) {
    if (panel) panel->SetActive(active);
}

void SetUsable(const engine::Ref<engine::Button>& button, bool usable) {
    if (button) button->SetInteractable(usable);
}

}  // namespace

std::string MinuteurController::FormatTime(float seconds) {
    // The fraction is cut off, not rounded: 90 gives "01:30" and 59.9 gives "00:59".
    const long long s = static_cast<long long>(std::trunc(seconds));
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

void MinuteurController::Awake() {
    audioSource = GetComponent<engine::AudioSource>();
    // Clears a freeze left by an earlier scene; Start then sets its own.
    engine::Time::SetTimeScale(1);
    GetHighscore();
    UpdateGameOverPanel();
}

void MinuteurController::Start() {
    // The duration panel is up: nothing moves until the player starts the countdown.
    engine::Time::SetTimeScale(0);
    // A first value only; PanelMinuteurDeactivated copies the duration again once the player has
    // chosen it.
    minuteurActuel = minuteurDebut;
    GetHighscore();
    StartRoutine(TimerRoutine(), "TimerRoutine");
    DisplayNumber();
    UpdateGameOverPanel();
    Show(pauseMenuFenetre, highscore);
}

engine::Routine MinuteurController::TimerRoutine() {
    for (;;) {
        // Scaled: the first tick waits for the start, and a pause stops the clock.
        co_await engine::WaitSeconds{1.0f};
        // Counts whole ticks, so a duration of 30 ends on the 30th tick. The label is updated
        // before the end test, so the player sees "00:00" before the panel appears.
        minuteurActuel -= 1;
        Show(minuteurText, FormatTime(minuteurActuel));
        if (minuteurActuel <= 0) {
            minuteurActuel = 0;
            // Fills the labels before the panel is shown, so it opens with the final score.
            UpdateGameOverPanel();
            engine::Time::SetTimeScale(0);
            SetActive(gameOverPanel, true);
            // The routine ends for good here, and only Start launches it, so another countdown
            // needs a fresh load of the scene.
            co_return;
        }
    }
}

void MinuteurController::IncreaseAndDisplay() {
    IncreaseValue();
    DisplayNumber();
}

void MinuteurController::DecreaseAndDisplay() {
    Decreasevalue();
    DisplayNumber();
}

void MinuteurController::IncreaseValue() {
    // The range of 30 to 90 is kept by switching the buttons off, not by limiting the value. From
    // 60 this reaches 90: the down button stays usable and the up button goes off.
    minuteurDebut += 30;
    if (minuteurDebut > 30) SetUsable(ButtonReactionDown, true);
    // Tests for exactly 90, which works as long as the value is a multiple of 30.
    if (minuteurDebut == 90) SetUsable(ButtonReactionUp, false);
}

void MinuteurController::Decreasevalue() {
    // From 60 this reaches 30, which turns the down button off; from 90 it reaches 60, which turns
    // the up button back on.
    minuteurDebut -= 30;
    if (minuteurDebut <= 30) SetUsable(ButtonReactionDown, false);
    if (minuteurDebut < 90) SetUsable(ButtonReactionUp, true);
}

void MinuteurController::PanelMinuteurDeactivated() {
    SetActive(PanelMinuteurSetting, false);
    // Has to happen before time runs, or the countdown would start from the duration copied in
    // Start instead of the chosen one. The routine has been waiting since then and makes its first
    // tick one scaled second from now.
    minuteurActuel = minuteurDebut;
    engine::Time::SetTimeScale(1);
}

void MinuteurController::PanelMinuteurAccueil() {
    engine::Time::SetTimeScale(0);
}

void MinuteurController::IncreaseScore(int32_t points) {
    score += points;
    Show(scoreText, score);
    // An equal score is not a new best. Once the best is beaten, each further point is a new best
    // too and is stored and flushed at once.
    if (score > highscore) {
        highscore = score;
        engine::Store::Instance().SetInt(kHighscoreKey, score);
        Show(highscoreText, highscore);
        // Reads it back and flushes, so a new best survives leaving the game early.
        GetHighscore();
    }
}

void MinuteurController::PlayRandomSliceSound() {
    if (sliceSounds.empty() || !audioSource) {
        engine::Log::Error(
            "MinuteurController has no slice sound to play (sliceSounds or sound source missing)");
        return;
    }
    // Range excludes its upper bound, so the index stays inside the list; an empty list has
    // returned above.
    const int index = engine::Random::Range(0, static_cast<int>(sliceSounds.size()));
    audioSource->PlayOneShot(sliceSounds[static_cast<size_t>(index)]);
}

void MinuteurController::UpdateGameOverPanel() {
    // Only copies numbers into the labels and does not open any panel. The best score appears in
    // three places, so a change to it has to reach all of them.
    Show(gameOverPanelScoreText, score);
    Show(gameOverPanelHighScoreText, highscore);
    Show(pauseMenuFenetre, highscore);
    Show(resetHighScoreValue, highscore);
}

void MinuteurController::PauseMenu() {
    SetActive(pauseMenuFenetrePanel, true);
    // This stops the countdown as well, since TimerRoutine waits in scaled time.
    engine::Time::SetTimeScale(0);
    Show(pauseMenuFenetre, highscore);
}

void MinuteurController::activeResetPanel() {
    SetActive(panelResetMenu, true);
    engine::Time::SetTimeScale(0);
}

void MinuteurController::deactiveResetPanel() {
    SetActive(panelResetMenu, false);
    // Closing the panel lets the countdown go on from where activeResetPanel stopped it.
    engine::Time::SetTimeScale(1);
}

void MinuteurController::ReprendreLeJeu() {
    // Only the score is cleared; the best is already in the store, and the loaded scene reads it
    // again in GetHighscore.
    score = 0;
    Show(scoreText, score);
    SetActive(PanelMinuteurSetting, false);
    SetActive(gameOverPanel, false);
    engine::Time::SetTimeScale(1);
    GetWorld().LoadScene(kSceneIndex);
}

void MinuteurController::DisplayNumber() {
    // Shows the chosen duration, not the time left; that goes to minuteurText in TimerRoutine.
    Show(chronoText, FormatTime(minuteurDebut));
}

void MinuteurController::GetHighscore() {
    auto& store = engine::Store::Instance();
    // A best that was never stored reads as 0, so the first point scored already sets a new one.
    highscore = store.GetInt(kHighscoreKey, 0);
    Show(highscoreText, highscore);
    // Flushes the value IncreaseScore has just set; when called from Awake or Start it writes out
    // whatever is still pending.
    store.Save();
}

}  // namespace game
