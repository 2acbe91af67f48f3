/*
 * Supplies the referral-specific parts of the history popup: which request fetches a page and how
 * a record fills its row. The base class's LoadPage does the rest.
 */
#include "screens/ReferralRecordPopup.h"

#include "api/records/ReferralBonusHistory.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "screens/ReferralHistoryItem.h"

namespace Korvane::UI {

void ReferralRecordPopup::Load() {
    LoadPage<ReferralBonusHistory>(
        HISTORY_NOT_RETRIEVED,
        [](APIManager& api, int32_t at, auto onReply, auto onFailed) {
            api.GetReferralBonusHistory(at, std::move(onReply), std::move(onFailed));
        },
        [](platform::GameObject& row, const auto& record) {
            // A row without a ReferralHistoryItem is skipped, so its texts stay as they were.
            if (auto* item = row.GetComponent<ReferralHistoryItem>()) item->Fill(record);
        });
}

}  // namespace Korvane::UI

using Korvane::UI::ReferralRecordPopup;
KV_REGISTER_COMPONENT_AS(ReferralRecordPopup, ReferralRecordPopup,
                         Korvane::UI::HistoryPopup::Fields(f));
