/*
 * Eases progress by applying the curve to the remaining part, u = 1 - t.
 */
#include "engine/core/Ease.h"

namespace engine {

float EaseValue(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float u = 1 - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            // At t = 0.5, u is 0.5 and the result is 0.75.
            return 1 - u * u;
        case Ease::OutQuint:
            return 1 - u * u * u * u * u;
    }
    return t;
}

}  // namespace engine
