#pragma once
// The screen the UI is laid out on: its size in pixels and its orientation, and the
// orientation requests of the game. Every request is recorded (tests read them). Headless,
// a request takes effect at once, turning the size to match; a window clears
// `applyRequests`, honours orientationRequested itself and reports the result by SetSize and
// SetOrientation.
#include "platform/engine/Event.h"
#include "platform/engine/Vector2.h"
#include "platform/widgets/ScreenOrientation.h"

#include <vector>

namespace platform {

class UiScreen {
public:
    UiScreen(int widthPixels, int heightPixels);

    int width() const { return widthPx; }
    int height() const { return heightPx; }
    Vector2 size() const { return {static_cast<float>(widthPx), static_cast<float>(heightPx)}; }
    void SetSize(int widthPixels, int heightPixels);

    ScreenOrientation orientation() const { return current; }
    /// What the window shows now; turns the size to match (a landscape screen is wider).
    void SetOrientation(ScreenOrientation orientation);

    /// AutoRotation is recorded but leaves the orientation as it is.
    void RequestOrientation(ScreenOrientation orientation);
    const std::vector<ScreenOrientation>& requests() const { return requested; }

    bool applyRequests = true;
    Event<ScreenOrientation> orientationRequested;

private:
    int widthPx;
    int heightPx;
    ScreenOrientation current;
    std::vector<ScreenOrientation> requested;
};

}  // namespace platform
