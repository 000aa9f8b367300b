#include "game/presentation/VelmoraInfos.h"

#include "engine/core/Application.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(VelmoraInfos) {
    t.Field("pageAddress", &VelmoraInfos::pageAddress);
    t.Action("Facebook", &VelmoraInfos::Facebook);
}

// The opener refuses (and logs) anything but an http or https address.
void VelmoraInfos::Facebook() {
    engine::Application::OpenUrl(pageAddress);
}

}  // namespace game
