#pragma once
// What the wallet and withdrawal histories share beyond paging: their message for a reply that
// is no record, and Continue (or the back key) closing the list for the profile screen.
#include "screens/common/PagedListPopup.h"

namespace Korvane::UI {

class HistoryPopup : public PagedListPopup {
public:
    static constexpr const char* HISTORY_NOT_RETRIEVED = "Wallet History not retrieve";

    platform::Button* continueButton = nullptr;

    void OnContinueButton();

    void OnCreate() override;

    template <typename T>
    static void Fields(platform::FieldTable<T>& f) {
        PagedListPopup::Fields(f);
        f.Field("continueButton", &HistoryPopup::continueButton);
    }
};

}  // namespace Korvane::UI
