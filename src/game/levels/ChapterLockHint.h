#pragma once
// The caption of a locked chapter's button on the campaign map: what opens the chapter (stars,
// experience and points), read from the map's own unlock conditions. Its object is hidden once
// the chapter is open, or when no condition names the chapter.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class LevelManager;
struct ChapterUnlockCondition;

class ChapterLockHint : public engine::Component {
  public:
    engine::Ref<LevelManager> levelManager;
    int32_t chapterNumber = 0;
    engine::Ref<engine::Text> hintText;

    // The map opens chapters when it is enabled, so the caption is written on the first frame,
    // after every enable of the load, and again at each later enable.
    void Start() override;
    void OnEnable() override;

    static std::string HintFor(const ChapterUnlockCondition& condition);

  private:
    void Refresh();
    bool started_ = false;
};

}  // namespace game
