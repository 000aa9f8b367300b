#pragma once
// The information popup of one chapter: its message and the portrait shown beside it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/FieldCodec.h"

namespace engine {
class Sprite;
}

namespace game {

struct InfoModel {
    std::string chapterName;  // the designer's label, "Chapter {n}"; never read in play
    int32_t chapterNo = 0;
    std::string message;
    std::shared_ptr<engine::Sprite> sprite;

    // Labels the entry after its chapter (run when the popup's data is loaded).
    void UpdateChapterName();

    static void Reflect(engine::RecordBuilder<InfoModel>& r);
};

}  // namespace game
