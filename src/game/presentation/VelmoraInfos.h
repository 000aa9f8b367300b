#pragma once
// The studio button: opens the studio's social-media page in the system browser while the game
// goes on. Only http and https addresses are opened.
#include <string>

#include "engine/core/Component.h"

namespace game {

class VelmoraInfos : public engine::Component {
  public:
    // The page address, set in the scene.
    std::string pageAddress;

    void Facebook();
};

}  // namespace game
