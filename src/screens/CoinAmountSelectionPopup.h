#pragma once
// The race setup's entry-fee list: one item per entry amount; picking one sets the entry of
// the race and the fee on the setup screen.
#include "api/records/BettingAmountsDatum.h"
#include "screens/common/ButtonBindings.h"
#include "screens/common/ItemRows.h"
#include "screens/common/ReplyGuard.h"
#include "ui/Popup.h"

namespace platform {
class Button;
}

namespace Korvane::UI {

class CoinAmountSelectionPopup : public UISystem::Popup {
public:
    platform::PrefabRef itemTemplate;
    platform::GameObject* contentParent = nullptr;
    platform::Button* closeButton = nullptr;

    void OnSelect(const BettingAmountsDatum& entry);
    void OnCloseButton();
    size_t ItemCount() const { return rows.Count(); }

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void Enable() override;
    void Disable() override;

private:
    ButtonBindings buttons;
    ItemRows rows;
    ReplyGuard guard;
};

}  // namespace Korvane::UI
