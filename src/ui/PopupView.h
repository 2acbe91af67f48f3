#pragma once
// One popup a screen (or the controller) may open, with its identifier.
#include "ui/PopupName.h"

#include <algorithm>
#include <vector>

namespace UISystem {

class Popup;

struct PopupView {
    Popup* popup = nullptr;
    PopupName popupName = PopupName::None;
};

/// A layout's parallel lists of popups and their identifiers, paired; the shorter one decides.
inline std::vector<PopupView> ZipPopupViews(const std::vector<Popup*>& popups,
                                            const std::vector<PopupName>& names) {
    std::vector<PopupView> views;
    for (size_t i = 0; i < std::min(popups.size(), names.size()); ++i)
        views.push_back({popups[i], names[i]});
    return views;
}

}  // namespace UISystem
