#pragma once
// The common base of every screen, popup, module and navigation bar: one canvas whose enabled
// flag is the element's visibility, a content panel with its interaction group, and an
// optional animator that plays the show and hide (without one both are immediate).
#include "platform/engine/Component.h"
#include "platform/prefabs/FieldTable.h"
#include "platform/widgets/ScreenOrientation.h"
#include "ui/PopupList.h"

#include <type_traits>

namespace platform {
class Canvas;
class CanvasGroup;
class GameObject;
}  // namespace platform

namespace UISystem {

class UIAnimation;
class UIAnimator;

class BaseUI : public platform::Component {
public:
    platform::ScreenOrientation screenOrientation = platform::ScreenOrientation::LandscapeLeft;
    platform::GameObject* content = nullptr;
    platform::Canvas* canvas = nullptr;
    UIAnimator* uiAnimator = nullptr;
    UIAnimation* uiAnimation = nullptr;
    platform::CanvasGroup* canvasGroup = nullptr;
    int maxVisibleLayer = 2;  ///< layers under the top of a screen's stack that count as visible

    /// True between show and hide; only the element writes it.
    bool isActive() const { return active; }

    /// Binds content, canvas, canvasGroup, uiAnimator and uiAnimation from its own object;
    /// an element that lists popups pairs its lists.
    void OnCreate() override;

    virtual void Disable();
    virtual void Enable();
    virtual void Show(bool changeOrientation);
    virtual void Show();
    virtual void Hide();
    virtual void Redraw() {}

    /// The canvas draw order (0 without a canvas).
    int GetSortingOrder() const;
    void SetSortingOrder(int sortingOrder);
    void ToggleCanvas(bool status);
    /// Applies screenOrientation to the device.
    void ChangeScreen();

    /// The fields every element has, and the popup lists of one that lists popups.
    template <typename T>
    static void Fields(platform::FieldTable<T>& f) {
        f.Field("screenOrientation", &BaseUI::screenOrientation)
            .Field("maxVisibleLayer", &BaseUI::maxVisibleLayer);
        if constexpr (std::is_base_of_v<PopupList, T>)
            f.Field("popups", &PopupList::popupObjects).Field("popupNames", &PopupList::popupNames);
    }

protected:
    /// The child that is the content panel: the first for a screen or module.
    virtual size_t ContentIndex() const { return 0; }
    /// Whether the back key (Escape, the Android back key) went down this frame.
    bool BackKeyPressed() const;
    void SetActiveFlag(bool value) { active = value; }

private:
    bool active = false;
};

}  // namespace UISystem
