#pragma once
// Holds one story dialogue (its lines and typing speed) in a scene and opens a dialogue box for
// it: when enabled if it plays by itself, otherwise when its Run action is called. Every run
// makes one more box; each box raises onDialogueFinished when it ends.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Registry.h"
#include "game/presentation/Dialogue.h"
#include "game/presentation/PlayType.h"

namespace game {

class DialogueControl : public engine::Component {
  public:
    float dialogueSpeed = 0;  // letters per second; must be above 0
    PlayType playType = PlayType::AutomaticallyOnObjectEnable;
    std::vector<Dialogue> dialogues;
    engine::Event<> onDialogueFinished;

    void OnEnable() override;
    // Makes a dialogue box from the template, at the world origin, and starts it.
    void Run();

  private:
    ENGINE_REFLECT_FRIEND(DialogueControl);
    std::shared_ptr<const engine::Template> dialogueRunner;
};

}  // namespace game
