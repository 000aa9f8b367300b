/*
 * Registers the world text component and pairs a string name with each of its members, so a new
 * member that the registry should know by name needs its own line here.
 */
#include "engine/render/TextMesh.h"

#include "engine/scene/Registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TextMesh) {
    t.Field("text", &TextMesh::text);
    t.Field("font", &TextMesh::font);
    t.Field("characterSize", &TextMesh::characterSize);
    t.Field("fontSize", &TextMesh::fontSize);
    t.Field("color", &TextMesh::color);
    t.Field("alignment", &TextMesh::alignment);
    t.Field("sortingLayer", &TextMesh::sortingLayer);
    t.Field("orderInLayer", &TextMesh::orderInLayer);
    t.Field("outlineColor", &TextMesh::outlineColor);
    t.Field("outlineWidth", &TextMesh::outlineWidth);
}

}  // namespace engine
