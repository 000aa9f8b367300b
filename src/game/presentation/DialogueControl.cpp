/*
 * Passes this control to a new dialogue box, either from OnEnable or from the bound Run action;
 * the box reads the lines and speed from it.
 */
#include "game/presentation/DialogueControl.h"

#include "game/presentation/DialogueRunner.h"
#include "game/presentation/StoryScreen.h"

namespace game {

ENGINE_REGISTER_COMPONENT(DialogueControl) {
    t.Field("dialogueRunner", &DialogueControl::dialogueRunner);
    t.Field("dialogueSpeed", &DialogueControl::dialogueSpeed);
    t.Field("playType", &DialogueControl::playType);
    t.Field("dialogues", &DialogueControl::dialogues);
    t.Field("onDialogueFinished", &DialogueControl::onDialogueFinished);
    t.Action("Run", &DialogueControl::Run);
}

void DialogueControl::OnEnable() {
    if (playType == PlayType::AutomaticallyOnObjectEnable) Run();
}

void DialogueControl::Run() {
    // A null result starts nothing, and this call then does not raise onDialogueFinished.
    if (auto* runner = MakeStoryScreen<DialogueRunner>(*this, dialogueRunner, "dialogue box"))
        runner->Run(*this);
}

}  // namespace game
