/*
 * Keeps the screen's size and orientation in step when the orientation is set; SetSize alone
 * leaves the orientation as it is. Sizes are held to at least one pixel.
 */
#include "platform/widgets/UiScreen.h"

#include <algorithm>
#include <utility>

namespace platform {

UiScreen::UiScreen(int widthPixels, int heightPixels)
    : widthPx(std::max(1, widthPixels)),
      heightPx(std::max(1, heightPixels)),
      current(widthPx > heightPx ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait) {
}

void UiScreen::SetSize(int widthPixels, int heightPixels) {
    widthPx = std::max(1, widthPixels);
    heightPx = std::max(1, heightPixels);
}

void UiScreen::SetOrientation(ScreenOrientation orientation) {
    if (orientation == ScreenOrientation::AutoRotation) return;
    current = orientation;
    // Swaps only on a mismatch: landscape on 1080x1920 gives 1920x1080, and asking again changes
    // nothing.
    if (IsPortrait(orientation) == (heightPx >= widthPx)) return;
    std::swap(widthPx, heightPx);
}

void UiScreen::RequestOrientation(ScreenOrientation orientation) {
    requested.push_back(orientation);
    // Listeners run before the request is applied, so they still see the old size and orientation.
    orientationRequested.Raise(orientation);
    if (applyRequests) SetOrientation(orientation);
}

}  // namespace platform
