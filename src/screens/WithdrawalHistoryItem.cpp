#include "screens/WithdrawalHistoryItem.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Text.h"
#include "screens/common/HistoryRowFormat.h"

#include <fmt/format.h>

namespace Korvane::UI {

void WithdrawalHistoryItem::Fill(const WithdrawalHistoryRecord& record) {
    if (IdText) IdText->SetText(fmt::format("{0}", record.WithdrawalHistoryId));
    if (AmountText) AmountText->SetText(AmountMarkup(record.Amount));
    if (StatusText) StatusText->SetText(record.TransactionStatus);
    if (ModeText) ModeText->SetText(record.TransactionMode);
    if (AdminApprovalText) AdminApprovalText->SetText(record.AdminApproval);
    if (DateText) DateText->SetText(LocalDate(record.TransactionTime));
    if (TimeText) TimeText->SetText(LocalTime(record.TransactionTime));
}

}  // namespace Korvane::UI

using Korvane::UI::WithdrawalHistoryItem;
KV_REGISTER_COMPONENT_AS(WithdrawalHistoryItem, WithdrawalHistoryItem,
                         f.Field("IdText", &WithdrawalHistoryItem::IdText),
                         f.Field("AmountText", &WithdrawalHistoryItem::AmountText),
                         f.Field("StatusText", &WithdrawalHistoryItem::StatusText),
                         f.Field("TxnOrderId", &WithdrawalHistoryItem::TxnOrderId),
                         f.Field("ModeText", &WithdrawalHistoryItem::ModeText),
                         f.Field("AdminApprovalText", &WithdrawalHistoryItem::AdminApprovalText),
                         f.Field("DateText", &WithdrawalHistoryItem::DateText),
                         f.Field("TimeText", &WithdrawalHistoryItem::TimeText));
