/*
 * Registers the line's points, widths, gradient and sorting values by name, so a field renamed in
 * the class must be changed here as well.
 */
#include "engine/render/LineRenderer.h"

#include "engine/scene/Registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LineRenderer) {
    t.Field("points", &LineRenderer::points);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("colorGradient", &LineRenderer::colorGradient);
    t.Field("sortingLayer", &LineRenderer::sortingLayer);
    t.Field("orderInLayer", &LineRenderer::orderInLayer);
}

}  // namespace engine
