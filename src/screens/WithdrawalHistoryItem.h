#pragma once
// One row of the withdrawal history: a request and where it stands.
#include "api/records/WithdrawalHistoryRecord.h"
#include "platform/engine/Component.h"

namespace platform {
class Text;
}

namespace Korvane::UI {

class WithdrawalHistoryItem : public platform::Component {
public:
    platform::Text* IdText = nullptr;
    platform::Text* AmountText = nullptr;
    platform::Text* StatusText = nullptr;
    platform::Text* TxnOrderId = nullptr;  ///< not filled
    platform::Text* ModeText = nullptr;
    platform::Text* AdminApprovalText = nullptr;
    platform::Text* DateText = nullptr;
    platform::Text* TimeText = nullptr;

    void Fill(const WithdrawalHistoryRecord& record);
};

}  // namespace Korvane::UI
