#include "game/sound/UIController.h"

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

void UIController::OnEnable() {
    LoadVolume();
}

void UIController::LoadVolume() {
    if (!musicSlider || !sfxSlider) {
        engine::Log::Error("UIController on \"" + GetEntity().Path() + "\" has no music or effect slider");
        return;
    }
    musicSlider->SetValue(SaveData::SavedMusicVolume());
    sfxSlider->SetValue(SaveData::SavedSfxVolume());
}

void UIController::MusicVolume() {
    if (!musicSlider) return;
    const float vol = musicSlider->Value();
    if (auto* player = AudioController::Instance.Get()) {
        player->UpdateMusicVolume(vol);
        return;
    }
    // Without the kept player the choice is still remembered for the next run.
    engine::Log::Warning("UIController: no AudioController is alive; the music volume is only stored");
    SaveData::SetSavedMusicVolume(vol);
}

void UIController::SFXVolume() {
    if (!sfxSlider) return;
    const float vol = sfxSlider->Value();
    if (auto* player = AudioController::Instance.Get()) {
        player->UpdateSfxVolume(vol);
        return;
    }
    engine::Log::Warning("UIController: no AudioController is alive; the effect volume is only stored");
    SaveData::SetSavedSfxVolume(vol);
}

}  // namespace game
