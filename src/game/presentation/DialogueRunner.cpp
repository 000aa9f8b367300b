#include "game/presentation/DialogueRunner.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widgets.h"
#include "game/presentation/DialogueControl.h"
#include "game/presentation/Extension.h"

namespace game {

ENGINE_REGISTER_COMPONENT(DialogueRunner) {
    t.Field("nameText", &DialogueRunner::nameText);
    t.Field("image", &DialogueRunner::image);
    t.Field("dialogueText", &DialogueRunner::dialogueText);
    t.Field("nextButton", &DialogueRunner::nextButton);
    t.Field("skipButton", &DialogueRunner::skipButton);
    t.Field("nextButtonText", &DialogueRunner::nextButtonText);
    t.Field("dialoguePanel", &DialogueRunner::dialoguePanel);
}

namespace {

void Show(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->GetEntity().SetActive(shown);
}

}  // namespace

void DialogueRunner::Run(DialogueControl& dialogueControl) {
    control_ = engine::Ref<DialogueControl>(dialogueControl);
    if (nextButtonText) nextButtonText->SetText("Suivant");
    if (dialoguePanel) dialoguePanel->SetActive(true);
    if (skipButton) {
        skipButton->onClick.RemoveAllListeners();
        skipButton->onClick.AddListener([self = engine::Ref<DialogueRunner>(this)] {
            if (self) self->Skip();
        });
    }

    // A dialogue that cannot be typed ends at once rather than leaving its box up for good.
    const std::string where = "Dialogue of '" + dialogueControl.GetEntity().Path() + "'";
    if (dialogueControl.dialogues.empty()) {
        engine::Log::Error(where + " has no lines");
        Finish();
        return;
    }
    const float speed = dialogueControl.dialogueSpeed;
    // Written as a negation so that NaN is refused along with zero and negative speeds; an
    // infinite speed would make the wait per letter zero.
    if (!(speed > 0) || !std::isfinite(speed)) {
        engine::Log::Error(where + " has a typing speed of " + engine::text::FloatToText(speed) +
                           " letters per second; it must be above 0");
        Finish();
        return;
    }
    StartLine(0, control_);
}

void DialogueRunner::StartLine(int index, engine::Ref<DialogueControl> dialogueControl) {
    if (finished_) return;
    // The handle is kept so that Skip can stop the line being typed.
    line_ = StartRoutine(ShowDialogue(index, std::move(dialogueControl)), "ShowDialogue");
}

engine::Routine DialogueRunner::ShowDialogue(int index, engine::Ref<DialogueControl> dialogueControl) {
    // This is also the normal end: after the last of three lines the next button asks for index 3,
    // and 3 >= 3 finishes. A control that has gone by then ends the dialogue too.
    if (!dialogueControl || index < 0 || static_cast<size_t>(index) >= dialogueControl->dialogues.size()) {
        Finish();
        co_return;
    }
    // Hidden while typing, so that a press cannot start another line over this one.
    Show(nextButton, false);
    // Copied: the control may go while the line is typed.
    const size_t lineCount = dialogueControl->dialogues.size();
    const Dialogue line = dialogueControl->dialogues[static_cast<size_t>(index)];
    // Seconds per letter: a speed of 20 gives a wait of 0.05.
    const float letterTime = 1.0f / dialogueControl->dialogueSpeed;

    if (nameText) nameText->SetText(line.name);
    if (image) {
        if (line.sprite) {
            Extension::ResizeWhileMaintainAspectRatio(*image, line.sprite);
            image->sprite = line.sprite;
            TransformImage(line);
            image->GetEntity().SetActive(true);
        } else {
            // The name plate stays where the last portrait line put it.
            image->GetEntity().SetActive(false);
        }
    }

    // One UTF-16 unit at a time, as the text helpers count them, with a wait after each one.
    if (dialogueText) dialogueText->SetText("");
    const size_t units = engine::text::Utf16Length(line.dialogueText);
    for (size_t i = 1; i <= units; ++i) {
        if (dialogueText) dialogueText->SetText(engine::text::Utf16Prefix(line.dialogueText, i));
        co_await engine::WaitSeconds{letterTime};
    }

    if (nextButton) {
        // The previous line's listener must go first, or one press would start that listener's
        // line as well as the next one.
        nextButton->onClick.RemoveAllListeners();
        nextButton->onClick.AddListener([self = engine::Ref<DialogueRunner>(this), index, dialogueControl] {
            if (self) self->StartLine(index + 1, dialogueControl);
        });
    }
    // True only on the last line: with three lines, index 2 gives 2 + 1 == 3. A single-line
    // dialogue gets this label at index 0.
    if (static_cast<size_t>(index) + 1 == lineCount && nextButtonText) nextButtonText->SetText("Fermer");
    Show(nextButton, true);
}

void DialogueRunner::TransformImage(const Dialogue& dialogue) {
    if (!image) return;
    auto* rect = image->GetComponent<engine::UiRect>();
    if (!rect) {
        engine::Log::Error("portrait \"" + image->GetEntity().Path() +
                           "\" has no interface rectangle to place");
        return;
    }
    // Read before the pivot and anchors change, because the same value is written back against the
    // new corner at the end.
    const engine::Vec3 kept = rect->AnchoredPosition3D();

    engine::Transform& transform = image->GetTransform();
    engine::Vec3 scale = transform.LocalScale();
    // The sign is set from the absolute value rather than toggled, so two flipped lines in a row
    // both stay mirrored and an unflipped line turns the portrait back.
    scale.x = dialogue.flipImage ? -std::fabs(scale.x) : std::fabs(scale.x);
    transform.SetLocalScale(scale);

    const bool right = dialogue.imagePosition != ImagePosition::Left;
    const engine::Vec2 corner = right ? engine::Vec2(1, 1) : engine::Vec2(0, 1);
    rect->pivot = corner;
    rect->anchorMin = corner;
    rect->anchorMax = corner;
    if (nameText) {
        if (auto* plate = nameText->GetEntity().Parent()
                              ? nameText->GetEntity().Parent()->GetComponent<engine::UiRect>()
                              : nullptr)
            plate->SetAnchoredPosition3D(right ? engine::Vec3(-20, -20, 0) : engine::Vec3(20, -20, 0));
    }
    // The same offset from the new corner, so the left and right placements mirror each other.
    rect->SetAnchoredPosition3D(kept);
}

void DialogueRunner::Skip() {
    // A second press before the box is gone changes nothing.
    if (finished_) return;
    // Without this the routine could go on typing, and show the next button again, during the
    // delay before the box is destroyed.
    if (line_.IsRunning()) StopRoutine(line_);
    Finish();
}

void DialogueRunner::Finish() {
    if (finished_) return;
    // Set before the event is raised, so a listener that leads back here cannot end the dialogue
    // twice.
    finished_ = true;
    Show(nextButton, false);
    if (dialoguePanel) dialoguePanel->SetActive(false);
    if (control_) control_->onDialogueFinished.Invoke();
    // Checked again because a listener may have destroyed the control.
    if (control_) control_->onDialogueFinished.RemoveAllListeners();
    GetWorld().Destroy(&GetEntity(), kDestroyDelay);
}

}  // namespace game
