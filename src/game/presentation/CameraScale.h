#pragma once
// A marker component scenes may hold; it has no fields and does nothing.
#include "engine/core/Component.h"

namespace game {

class CameraScale : public engine::Component {};

}  // namespace game
