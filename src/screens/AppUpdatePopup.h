#pragma once
// The prompt for a version the server no longer accepts: Update opens the app's store page,
// Continue goes back to the lobby without updating; the lobby's next login checks of this run do
// not open it again (each re-opened it at once, so the lobby could never be used), the next
// start of the client does.
#include "screens/common/ButtonBindings.h"
#include "ui/Popup.h"
#include "ui/PopupList.h"

#include <string>
#include <vector>

namespace platform {
class Button;
}

namespace Korvane::UI {

class AppUpdatePopup : public UISystem::Popup, public UISystem::PopupList {
public:
    platform::Button* updateButton = nullptr;
    platform::Button* continueButton = nullptr;

    /// Set by Continue for the rest of the run.
    static inline bool postponedThisRun = false;

    /// The store's details page of this app's package.
    static std::string StorePageUrl();

    void OnUpdateButtonClicked();
    void OnContinueButtonClicked();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    using UISystem::Popup::Show;
    void Show(UISystem::Screen* screen, bool changeOrientation) override;
    void Hide() override;
    void Enable() override;
    void Disable() override;

private:
    ButtonBindings buttons;
};

}  // namespace Korvane::UI
