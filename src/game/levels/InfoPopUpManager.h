#pragma once
// Greets the player once for the highest chapter unlocked: on the first frame, if that chapter's
// popup was never shown, the panel slides in from the right with the chapter's portrait, types
// the chapter's message letter by letter, holds a second and slides out again. The chapters whose
// popup was shown are kept in the player record. Opening the shop cuts a running popup short.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/scene/Registry.h"
#include "game/levels/InfoModel.h"

namespace engine {
class Image;
class Text;
class UiRect;
}  // namespace engine

namespace game {

class InfoPopUpManager : public engine::Component {
  public:
    // Designer settings: the popup as a whole (infoCanvas) and the panel that slides in it.
    float messageSpeed = 0;  // letters per second; must be above 0
    std::vector<InfoModel> infoModels;
    engine::Ref<engine::Image> avatarImage;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Entity> infoCanvas;
    engine::Ref<engine::UiRect> infoPanel;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    // Starts the popup of the chapter that is now the highest unlocked, unless one runs.
    void RunInfo();
    // Stops a running popup (a slide under way finishes on the hidden popup) and hides it.
    void StopAndHide();

    bool CanShowPopUp() const { return _canShowPopUp; }

  private:
    ENGINE_REFLECT_FRIEND(InfoPopUpManager);

    engine::Routine RunInfoRoutine();

    bool _canShowPopUp = false;

    engine::RoutineHandle running_;
};

}  // namespace game
