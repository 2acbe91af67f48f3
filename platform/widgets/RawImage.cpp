/*
 * Registers RawImage with the fields shared by Graphic, then its own texture and uvRect.
 */
#include "platform/widgets/RawImage.h"

#include "platform/prefabs/ComponentRegistry.h"

namespace platform {

KV_REGISTER_COMPONENT(RawImage, Graphic::Fields(f), f.Field("texture", &RawImage::texture),
                      f.Field("uvRect", &RawImage::uvRect));

}  // namespace platform
