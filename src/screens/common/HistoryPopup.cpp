#include "screens/common/HistoryPopup.h"

#include "screens/common/ScreenNavigation.h"

namespace Korvane::UI {

void HistoryPopup::OnCreate() {
    PagedListPopup::OnCreate();
    SetBackKeyAction([this] { OnContinueButton(); });
    buttons.Bind(continueButton, [this] { OnContinueButton(); });
}

void HistoryPopup::OnContinueButton() {
    Disable();
    GoToScreen(UISystem::ScreenName::ProfileScreen, gameObject().name);
}

}  // namespace Korvane::UI
