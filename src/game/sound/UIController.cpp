/*
 * Connects two sliders with the stored music and effect volumes. Enabling the component copies the
 * stored values to the sliders; the two volume actions pass a slider's value through Apply to the
 * kept player, or straight to the store when no player is alive.
 */
#include "game/sound/UIController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/save/SaveData.h"
#include "game/sound/AudioController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(UIController) {
    t.Field("musicSlider", &UIController::musicSlider);
    t.Field("sfxSlider", &UIController::sfxSlider);
    t.Action("LoadVolume", &UIController::LoadVolume);
    t.Action("MusicVolume", &UIController::MusicVolume);
    t.Action("SFXVolume", &UIController::SFXVolume);
}

// Reading on every enable, not just once, picks up volumes changed elsewhere since the screen was
// last shown.
void UIController::OnEnable() {
    LoadVolume();
}

void UIController::LoadVolume() {
    // Both sliders are required: with one missing, the other is not loaded either.
    if (!musicSlider || !sfxSlider) {
        engine::Log::Error("UIController on \"" + GetEntity().Path() + "\" has no music or effect slider");
        return;
    }
    musicSlider->SetValue(SaveData::SavedMusicVolume());
    sfxSlider->SetValue(SaveData::SavedSfxVolume());
}

namespace {

// Hands a slider's volume to the kept player; without one the choice is still remembered for
// the next run.
void Apply(const engine::Ref<engine::Slider>& slider, void (AudioController::*update)(float),
           void (*store)(float), const char* what) {
    if (!slider) return;
    const float vol = slider->Value();
    // The player's update functions set the sources and save the value themselves, so this branch
    // returns without calling store.
    if (auto* player = AudioController::Instance.Get()) {
        (player->*update)(vol);
        return;
    }
    engine::Log::Warning(std::string("UIController: no AudioController is alive; the ") + what +
                         " volume is only stored");
    store(vol);
}

}  // namespace

void UIController::MusicVolume() {
    Apply(musicSlider, &AudioController::UpdateMusicVolume, &SaveData::SetSavedMusicVolume, "music");
}

void UIController::SFXVolume() {
    Apply(sfxSlider, &AudioController::UpdateSfxVolume, &SaveData::SetSavedSfxVolume, "effect");
}

}  // namespace game
