#pragma once
// An empty component: scenes may carry it; it does nothing.
#include "engine/core/Component.h"

namespace game {

class MyController : public engine::Component {};

}  // namespace game
