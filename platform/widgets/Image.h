#pragma once
// A picture (sprite) tinted by its colour. A Filled image shows only fillAmount (0..1) of the
// picture, cut by its fill method (the progress bars); textureOffset and textureScale move
// the picture inside the rectangle (scrolling backgrounds).
#include "platform/engine/Vector2.h"
#include "platform/widgets/Graphic.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

enum class ImageType { Simple, Sliced, Tiled, Filled };
constexpr std::array<std::string_view, 4> IMAGE_TYPE_NAMES{"Simple", "Sliced", "Tiled", "Filled"};
constexpr const auto& PrefabEnumNames(ImageType) {
    return IMAGE_TYPE_NAMES;
}

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
constexpr std::array<std::string_view, 5> FILL_METHOD_NAMES{"Horizontal", "Vertical", "Radial90",
                                                            "Radial180", "Radial360"};
constexpr const auto& PrefabEnumNames(FillMethod) {
    return FILL_METHOD_NAMES;
}

class Image : public Graphic {
public:
    std::string sprite;  ///< a picture of the content ("ui/pictures/Coin.png"); empty: plain colour
    ImageType type = ImageType::Simple;  ///< "imageType" in templates ("type" names the component)
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;    ///< the edge or corner the fill starts from, per method
    float fillAmount = 1;  ///< 0..1; set it through SetFillAmount
    bool fillClockwise = true;
    bool preserveAspect = false;
    Vector2 textureOffset;  ///< in picture widths and heights
    Vector2 textureScale{1, 1};

    void SetSprite(std::string path) { sprite = std::move(path); }
    /// Clamped to 0..1; a value that is not a number is ignored.
    void SetFillAmount(float amount);

    void OnCreate() override { SetFillAmount(fillAmount); }
};

}  // namespace platform
