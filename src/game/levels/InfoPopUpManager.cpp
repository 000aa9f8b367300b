/*
 * Plays a chapter's popup as one routine guarded by the flag _canShowPopUp. Start checks the save
 * record and calls RunInfo, which clears the flag and starts RunInfoRoutine; the routine slides
 * the panel in, types the message, slides it out and sets the flag again as its last step.
 * StopAndHide can end that sequence early through the handle kept in running_.
 */
#include "game/levels/InfoPopUpManager.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/presentation/Extension.h"
#include "game/save/SaveData.h"

namespace game {

ENGINE_REGISTER_COMPONENT(InfoPopUpManager) {
    t.Field("messageSpeed", &InfoPopUpManager::messageSpeed);
    t.Field("infoModels", &InfoPopUpManager::infoModels);
    t.Field("avatarImage", &InfoPopUpManager::avatarImage);
    t.Field("messageText", &InfoPopUpManager::messageText);
    t.Field("infoCanvas", &InfoPopUpManager::infoCanvas);
    t.Field("infoPanel", &InfoPopUpManager::infoPanel);
    t.Action("RunInfo", &InfoPopUpManager::RunInfo);
    t.Action("StopAndHide", &InfoPopUpManager::StopAndHide);
}

namespace {

// The panel rests off screen to the right and slides in to just inside the left edge.
constexpr float kRestX = 1493;
constexpr float kShownX = -10;
constexpr float kSlideSeconds = 1;
constexpr float kHoldSeconds = 1;

// Moves only x: y and z are read afresh at each step and written back unchanged. With no panel the
// getter reads 0 and the setter does nothing, but the caller still gets a tween to wait on.
std::shared_ptr<engine::Tween> SlidePanel(const engine::Ref<engine::UiRect>& panel, float x) {
    auto tween = engine::Tweens::To<float>([panel] { return panel ? panel->AnchoredPosition3D().x : 0.0f; },
                                           [panel](float v) {
                                               if (!panel) return;
                                               engine::Vec3 p = panel->AnchoredPosition3D();
                                               panel->SetAnchoredPosition3D({v, p.y, p.z});
                                           },
                                           x, kSlideSeconds);
    tween->SetEase(engine::Ease::OutQuint);
    if (panel) tween->SetTarget(&panel->GetEntity());
    return tween;
}

}  // namespace

void InfoPopUpManager::Awake() {
    for (auto& model : infoModels) model.UpdateChapterName();
}

void InfoPopUpManager::Start() {
    // Must come before RunInfo, which returns at once while the flag is false, as it is at first.
    _canShowPopUp = true;
    const int32_t chapter = SaveData::SavedChapterUnlocked();
    if (SaveData::IsAlreadyShownInfoPop(chapter)) return;
    // Marked before anything shows, so a chapter without a popup is not tried again.
    SaveData::SaveAlreadyShownInfoPop(chapter);
    RunInfo();
}

void InfoPopUpManager::OnDisable() {
    // Readies the popup again after a run that did not reach its end: StopAndHide and the
    // missing-entry exit of RunInfoRoutine both leave the flag false.
    _canShowPopUp = true;
}

void InfoPopUpManager::RunInfo() {
    if (!_canShowPopUp) return;
    _canShowPopUp = false;
    running_ = StartRoutine(RunInfoRoutine(), "RunInfoRoutine");
}

void InfoPopUpManager::StopAndHide() {
    if (running_.IsRunning()) StopRoutine(running_);
    running_ = {};
    if (infoCanvas) infoCanvas->SetActive(false);
}

engine::Routine InfoPopUpManager::RunInfoRoutine() {
    const int32_t chapter = SaveData::SavedChapterUnlocked();
    const InfoModel* model = nullptr;
    for (const auto& m : infoModels)
        if (m.chapterNo == chapter) {
            model = &m;
            break;
        }
    if (!model) {
        engine::Log::Error("Forgot to add info model for chapter no: " + engine::text::IntToText(chapter));
        co_return;
    }
    // The model list is designer data that does not change while the popup runs.
    const std::string message = model->message;

    // The panel goes to its rest position before the canvas is shown, so it does not appear in
    // place ahead of the slide.
    if (infoPanel) {
        engine::Vec3 p = infoPanel->AnchoredPosition3D();
        infoPanel->SetAnchoredPosition3D({kRestX, p.y, p.z});
    }
    if (avatarImage) {
        Extension::ResizeWhileMaintainAspectRatio(*avatarImage, model->sprite);
        avatarImage->sprite = model->sprite;
    }
    // At a messageSpeed of 20 each letter waits 1 / 20 = 0.05 seconds.
    const float letterWait = 1.0f / messageSpeed;
    if (messageText) messageText->SetText("");
    if (infoCanvas) infoCanvas->SetActive(true);

    co_await SlidePanel(infoPanel, kShownX)->WaitForCompletion();

    // One UTF-16 unit at a time, waiting after each, the last one included.
    const size_t units = engine::text::Utf16Length(message);
    // The prefix length runs from 1 to units: "Hi" is set as "H" and then "Hi", and an empty
    // message skips straight to the hold.
    for (size_t i = 1; i <= units; ++i) {
        if (messageText) messageText->SetText(engine::text::Utf16Prefix(message, i));
        co_await engine::WaitSeconds{letterWait};
    }
    co_await engine::WaitSeconds{kHoldSeconds};

    co_await SlidePanel(infoPanel, kRestX)->WaitForCompletion();

    if (infoCanvas) infoCanvas->SetActive(false);
    _canShowPopUp = true;
}

}  // namespace game
