#include "screens/WithdrawalHistoryPopup.h"

#include "api/records/WithdrawalHistoryDataParser.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "screens/WithdrawalHistoryItem.h"

namespace Korvane::UI {

void WithdrawalHistoryPopup::Load() {
    LoadPage<WithdrawalHistoryDataParser>(
        HISTORY_NOT_RETRIEVED,
        [](APIManager& api, int32_t at, auto onReply, auto onFailed) {
            api.GetWithdrawalHistory(at, std::move(onReply), std::move(onFailed));
        },
        [](platform::GameObject& row, const auto& record) {
            if (auto* item = row.GetComponent<WithdrawalHistoryItem>()) item->Fill(record);
        });
}

}  // namespace Korvane::UI

using Korvane::UI::WithdrawalHistoryPopup;
KV_REGISTER_COMPONENT_AS(WithdrawalHistoryPopup, WithdrawalHistoryPopup,
                         Korvane::UI::HistoryPopup::Fields(f));
