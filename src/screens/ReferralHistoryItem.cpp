/*
 * Writes one referral bonus record into a history row, skipping each text the row was not given,
 * and registers those texts by name.
 */
#include "screens/ReferralHistoryItem.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Text.h"
#include "screens/common/HistoryRowFormat.h"

#include <fmt/format.h>

namespace Korvane::UI {

void ReferralHistoryItem::Fill(const ReferralBonusHistoryRecord& record) {
    if (AmountText) AmountText->SetText(fmt::format("{0}", record.Amount));
    if (PlayerNameText) PlayerNameText->SetText(record.PlayerName);
    // Only the day is shown; the time held in CreatedAt is left out.
    if (DateText) DateText->SetText(LocalDate(record.CreatedAt));
}

}  // namespace Korvane::UI

using Korvane::UI::ReferralHistoryItem;
KV_REGISTER_COMPONENT(ReferralHistoryItem, f.Field("AmountText", &ReferralHistoryItem::AmountText),
                      f.Field("PlayerNameText", &ReferralHistoryItem::PlayerNameText),
                      f.Field("DateText", &ReferralHistoryItem::DateText));
