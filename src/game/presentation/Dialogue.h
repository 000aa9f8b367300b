#pragma once
// One line of a story dialogue, as the designer writes it: who speaks, their optional portrait
// and its side, and what they say.
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/FieldCodec.h"

namespace game {

// The side of the dialogue box the portrait stands on; any value but Left counts as Right.
enum class ImagePosition { Left = 0, Right = 1 };

struct Dialogue {
    std::string name;
    std::shared_ptr<engine::Sprite> sprite;  // none: no portrait for this line
    bool flipImage = false;
    ImagePosition imagePosition = ImagePosition::Left;
    std::string dialogueText;

    bool ShowImageCondition() const { return sprite != nullptr; }

    static void Reflect(engine::RecordBuilder<Dialogue>& r) {
        r.Field("name", &Dialogue::name)
            .Field("sprite", &Dialogue::sprite)
            .Field("flipImage", &Dialogue::flipImage)
            .Field("imagePosition", &Dialogue::imagePosition)
            .Field("dialogueText", &Dialogue::dialogueText);
    }
};

}  // namespace game
