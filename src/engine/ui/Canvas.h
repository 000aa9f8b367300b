#pragma once
// A root of interface elements laid out on the 1920x1080 reference, scaled to the window
// (matching width and height half and half). Higher sort orders draw on top.
#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
public:
    static constexpr float ReferenceWidth = 1920;
    static constexpr float ReferenceHeight = 1080;
    int sortOrder = 0;
    // Scale from reference pixels to screen pixels for the current screen size.
    static float ScaleFactor();
};

}  // namespace engine
