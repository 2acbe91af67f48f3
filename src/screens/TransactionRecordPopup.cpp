/*
 * Supplies the wallet-specific parts of the paged list in HistoryPopup: which request fetches a
 * page and how one record fills one row. LoadPage gets both as callbacks, together with the
 * message for a failed retrieval.
 */
#include "screens/TransactionRecordPopup.h"

#include "api/records/WalletHistoryDataParser.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "screens/WalletHistoryItem.h"

namespace Korvane::UI {

void TransactionRecordPopup::Load() {
    LoadPage<WalletHistoryDataParser>(
        HISTORY_NOT_RETRIEVED,
        [](APIManager& api, int32_t at, auto onReply, auto onFailed) {
            api.GetWalletHistory(at, std::move(onReply), std::move(onFailed));
        },
        [](platform::GameObject& row, const auto& record) {
            // A row without a WalletHistoryItem is left unfilled.
            if (auto* item = row.GetComponent<WalletHistoryItem>()) item->Fill(record);
        });
}

}  // namespace Korvane::UI

using Korvane::UI::TransactionRecordPopup;
KV_REGISTER_COMPONENT_AS(TransactionRecordPopup, TransactionRecordPopup,
                         Korvane::UI::HistoryPopup::Fields(f));
