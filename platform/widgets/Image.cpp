/*
 * Keeps the fill amount within range and lists the fields a template can set on an image.
 */
#include "platform/widgets/Image.h"

#include "platform/prefabs/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Image::SetFillAmount(float amount) {
    // std::clamp would pass a NaN through, since comparisons with it are false; returning here
    // keeps the previous amount.
    if (std::isnan(amount)) return;
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

// fillAmount is written directly by this table, so the clamping of a template's value happens in
// OnCreate.
KV_REGISTER_COMPONENT(Image, Graphic::Fields(f), f.Field("sprite", &Image::sprite),
                      f.Field("imageType", &Image::type), f.Field("fillMethod", &Image::fillMethod),
                      f.Field("fillOrigin", &Image::fillOrigin),
                      f.Field("fillAmount", &Image::fillAmount),
                      f.Field("fillClockwise", &Image::fillClockwise),
                      f.Field("preserveAspect", &Image::preserveAspect),
                      f.Field("textureOffset", &Image::textureOffset),
                      f.Field("textureScale", &Image::textureScale));

}  // namespace platform
