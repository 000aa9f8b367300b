#pragma once
// A panel's fixed entrance, played on real time each time the panel is enabled: the background
// fades in to 235/255 while a top group drops in from 500 units above and a bottom group rises
// from 150 units below (the first second), then one element slides in from 600 units to the
// right (the next second). Each group starts stacked on its first element. The groups' home
// positions are those of the first enable; the right element's home is taken at every enable.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"

namespace game {

class AnimatePanel : public engine::Component {
  public:
    void OnEnable() override;

  private:
    ENGINE_REFLECT_FRIEND(AnimatePanel);

    // Moves the group to start stacked on its first element, offset by `offset`, and joins the
    // moves home to `sequence`. Home positions are recorded on the first call only.
    void EnterGroup(engine::Sequence& sequence, const std::vector<engine::Ref<engine::Entity>>& group,
                    std::vector<engine::Vec3>& homes, engine::Vec3 offset);

    engine::Ref<engine::Image> panelBg;
    std::vector<engine::Ref<engine::Entity>> topToBottomElements;
    std::vector<engine::Ref<engine::Entity>> bottomToTopElements;
    engine::Ref<engine::Entity> rightToLeftElement;

    std::vector<engine::Vec3> _topToBottomElementsPositions;
    std::vector<engine::Vec3> _bottomToTopElementsPositions;
    engine::Vec3 _rightToLeftElementPosition{0, 0, 0};
};

}  // namespace game
