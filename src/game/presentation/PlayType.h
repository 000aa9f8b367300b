#pragma once
// When a story dialogue or video starts: each time its component is enabled, or only when its
// run action is called from the scene. Stored in scene files as these integers.

namespace game {

enum class PlayType { AutomaticallyOnObjectEnable = 0, ManuallyCalledFromScript = 1 };

}  // namespace game
