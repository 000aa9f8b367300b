#pragma once
// An empty ads component: it does nothing, and neither does its action.
#include "engine/core/Component.h"

namespace game {

class AdsManager : public engine::Component {
  public:
    void ShowAd() {}
};

}  // namespace game
