/*
 * Offers one entry amount with its winnings and hands the whole record to onSelect when clicked.
 * Fill must run first, or the click passes a default record.
 */
#include "screens/SelectRaceAmountItem.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

#include <fmt/format.h>

namespace Korvane::UI {

void SelectRaceAmountItem::OnCreate() {
    if (selectButton)
        clickSubscription = selectButton->onClick.Subscribe([this] {
            if (onSelect) onSelect(data);
        });
}

void SelectRaceAmountItem::OnDestroy() {
    // The click handler holds this, so it must be removed before the item goes away.
    if (selectButton) selectButton->onClick.Unsubscribe(clickSubscription);
}

void SelectRaceAmountItem::Fill(const BettingAmountsDatum& entry) {
    // The copy lets a later click report the entry last shown, even if the caller's record is
    // gone.
    data = entry;
    if (entryAmountText) entryAmountText->SetText(fmt::format("{0}", entry.BettingAmount));
    if (winAmountText) winAmountText->SetText(fmt::format("{0}", entry.WinningAmount));
}

}  // namespace Korvane::UI

using Korvane::UI::SelectRaceAmountItem;
KV_REGISTER_COMPONENT_AS(SelectRaceAmountItem, SelectRaceAmountItem,
                         f.Field("entryAmountText", &SelectRaceAmountItem::entryAmountText),
                         f.Field("winAmountText", &SelectRaceAmountItem::winAmountText),
                         f.Field("selectButton", &SelectRaceAmountItem::selectButton));
