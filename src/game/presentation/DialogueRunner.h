#pragma once
// The dialogue box: shows the lines of one DialogueControl one after the other, each with the
// speaker's name, an optional portrait on the left or the right, and the text typed letter by
// letter on scaled time. The next button ("Suivant", "Fermer" on the last line) appears once a
// line is typed; the skip button ends the dialogue at any time. At the end the panel hides, the
// control's onDialogueFinished is raised once, and the box is destroyed 0.1 s later.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/scene/Registry.h"
#include "game/presentation/Dialogue.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class DialogueControl;

class DialogueRunner : public engine::Component {
  public:
    static constexpr float kDestroyDelay = 0.1f;

    // Starts showing the dialogue from its first line.
    void Run(DialogueControl& dialogueControl);
    // The routine that shows line `index`: finishes the dialogue past the last line.
    engine::Routine ShowDialogue(int index, engine::Ref<DialogueControl> dialogueControl);
    // Mirrors the portrait and puts it, and the name plate, on the line's side. The portrait
    // keeps the anchored position it had, measured from its new corner.
    void TransformImage(const Dialogue& dialogue);

    bool IsFinished() const { return finished_; }

  private:
    ENGINE_REFLECT_FRIEND(DialogueRunner);

    void StartLine(int index, engine::Ref<DialogueControl> dialogueControl);
    void Skip();
    void Finish();

    engine::Ref<engine::Text> nameText;  // its parent is the name plate
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> dialogueText;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> skipButton;
    engine::Ref<engine::Text> nextButtonText;
    engine::Ref<engine::Entity> dialoguePanel;

    engine::Ref<DialogueControl> control_;
    engine::RoutineHandle line_;
    bool finished_ = false;
};

}  // namespace game
