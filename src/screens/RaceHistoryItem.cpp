/*
 * Writes one race record into the texts of a history row, skipping each text the row was not
 * given. The registration lists the six text pointers by name.
 */
#include "screens/RaceHistoryItem.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Text.h"
#include "screens/common/HistoryRowFormat.h"

#include <fmt/format.h>

namespace Korvane::UI {

void RaceHistoryItem::Fill(const RaceHistoryRecord& record) {
    if (IdText) IdText->SetText(fmt::format("{0}", record.RaceId));
    if (OpponentNameText) OpponentNameText->SetText(record.OpponantName);
    if (BetAmountText) BetAmountText->SetText(fmt::format("{0}", record.BettingAmount));
    // The colour follows WinningStatus and not the amount: any nonzero status gives green, and 0
    // gives red even if the amount is above zero.
    if (WinAmountText)
        WinAmountText->SetText(fmt::format("<color={}>{}</color>",
                                           record.WinningStatus != 0 ? "green" : "red",
                                           record.WinningAmount));
    // Date and time both come from CreatedAt, so the two texts describe the same moment.
    if (DateText) DateText->SetText(LocalDate(record.CreatedAt));
    if (TimeText) TimeText->SetText(LocalTime(record.CreatedAt));
}

}  // namespace Korvane::UI

using Korvane::UI::RaceHistoryItem;
KV_REGISTER_COMPONENT(RaceHistoryItem, f.Field("IdText", &RaceHistoryItem::IdText),
                      f.Field("OpponentNameText", &RaceHistoryItem::OpponentNameText),
                      f.Field("BetAmountText", &RaceHistoryItem::BetAmountText),
                      f.Field("WinAmountText", &RaceHistoryItem::WinAmountText),
                      f.Field("DateText", &RaceHistoryItem::DateText),
                      f.Field("TimeText", &RaceHistoryItem::TimeText));
