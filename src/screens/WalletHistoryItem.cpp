#include "screens/WalletHistoryItem.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Text.h"
#include "screens/common/HistoryRowFormat.h"

#include <fmt/format.h>

namespace Korvane::UI {

void WalletHistoryItem::Fill(const WalletHistoryRecord& record) {
    if (IdText) IdText->SetText(fmt::format("{0}", record.WalletHistoryId));
    if (AmountText) AmountText->SetText(AmountMarkup(record.Amount));
    if (TypeText) TypeText->SetText(record.WalletHistroyMessage);
    if (DateText) DateText->SetText(LocalDate(record.CreatedAt));
    if (TimeText) TimeText->SetText(LocalTime(record.CreatedAt));
}

}  // namespace Korvane::UI

using Korvane::UI::WalletHistoryItem;
KV_REGISTER_COMPONENT_AS(WalletHistoryItem, WalletHistoryItem,
                         f.Field("IdText", &WalletHistoryItem::IdText),
                         f.Field("AmountText", &WalletHistoryItem::AmountText),
                         f.Field("TypeText", &WalletHistoryItem::TypeText),
                         f.Field("DateText", &WalletHistoryItem::DateText),
                         f.Field("TimeText", &WalletHistoryItem::TimeText));
