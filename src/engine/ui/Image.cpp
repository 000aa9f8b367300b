/*
 * Registers the picture components' fields by name; Image and RawImage name Graphic as base, while
 * stateTint and renderTexture are not registered here and have to be set from code.
 */
#include "engine/ui/Image.h"

#include "engine/scene/Registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Graphic) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

ENGINE_REGISTER_COMPONENT(Image) {
    t.Base("Graphic");
    t.Field("sprite", &Image::sprite);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("preserveAspect", &Image::preserveAspect);
}

ENGINE_REGISTER_COMPONENT(RawImage) {
    t.Base("Graphic");
    t.Field("texture", &RawImage::texture);
    t.Field("uvRect", &RawImage::uvRect);
}

}  // namespace engine
