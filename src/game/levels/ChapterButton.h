#pragma once
// One chapter of the level-selection screen: its button, the panel of its level buttons, and
// those level buttons in order (entry j is level j + 1).
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/FieldCodec.h"

namespace engine {
class Button;
class Entity;
}  // namespace engine

namespace game {

struct ChapterButton {
    engine::Ref<engine::Button> chapterButton;
    engine::Ref<engine::Entity> levelParent;
    std::vector<engine::Ref<engine::Button>> levelButtons;

    static void Reflect(engine::RecordBuilder<ChapterButton>& r);
};

}  // namespace game
