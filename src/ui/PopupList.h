#pragma once
// The popups a screen or popup may open, as its layout lists them: two parallel lists
// ("popups", "popupNames") that the element's creation pairs into popupViews. An element
// that lists popups derives from it besides its BaseUI kind; BaseUI registers the two fields
// and does the pairing.
#include "ui/PopupName.h"
#include "ui/PopupView.h"

#include <vector>

namespace UISystem {

class Popup;

class PopupList {
public:
    std::vector<PopupView> popupViews;

    /// The layout's lists, paired into popupViews on creation.
    std::vector<Popup*> popupObjects;
    std::vector<PopupName> popupNames;

    void PairPopupViews() { popupViews = ZipPopupViews(popupObjects, popupNames); }

protected:
    PopupList() = default;
    ~PopupList() = default;
};

}  // namespace UISystem
