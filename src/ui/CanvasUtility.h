#pragma once
// Opening, finding and closing the popups of a screen's own popup list.
#include "platform/engine/Log.h"
#include "ui/PopupName.h"
#include "ui/PopupView.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

namespace UISystem {

class Screen;

class CanvasUtility {
public:
    /// Stacks the listed popup over the screen and shows it; false, logged, for a name not in
    /// the list.
    static bool ShowPopups(Screen* screen, const std::vector<PopupView>& popups,
                           PopupName popupName);
    /// Shows the controller's popup of that name over the screen.
    static void ShowPopups(Screen* screen, PopupName popupName);

    /// Throws std::out_of_range (after logging) when no record has the name.
    template <typename T>
    static T* GetPopup(const std::vector<PopupView>& popups, PopupName popupName) {
        for (const PopupView& view : popups)
            if (view.popupName == popupName) return dynamic_cast<T*>(view.popup);
        const std::string message = NotFound(popupName);
        platform::Log::Error("{}", message);
        throw std::out_of_range(message);
    }

    static void HideAllPopup(const std::vector<PopupView>& popupViews);
    /// At once: no animation, no unstacking.
    static void DisablePopup(const std::vector<PopupView>& popups);

private:
    static std::string NotFound(PopupName popupName);
};

}  // namespace UISystem
