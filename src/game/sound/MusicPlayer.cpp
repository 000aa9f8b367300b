#include "game/sound/MusicPlayer.h"

#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MusicPlayer) {
    t.Action("SetUpSingleton", &MusicPlayer::SetUpSingleton);
}

void MusicPlayer::SetUpSingleton() {
    // Counts every live, enabled player of the loaded scenes, this one included.
    if (GetWorld().FindObjectsOfType<MusicPlayer>().size() >= 2)
        GetWorld().Destroy(&GetEntity());
    else
        GetWorld().KeepAcrossLoads(GetEntity());
}

}  // namespace game
