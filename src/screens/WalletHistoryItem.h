#pragma once
// One row of the wallet history: a credit or debit as the server recorded it.
#include "api/records/WalletHistoryRecord.h"
#include "platform/engine/Component.h"

namespace platform {
class Text;
}

namespace Korvane::UI {

class WalletHistoryItem : public platform::Component {
public:
    platform::Text* IdText = nullptr;
    platform::Text* AmountText = nullptr;
    platform::Text* TypeText = nullptr;
    platform::Text* DateText = nullptr;
    platform::Text* TimeText = nullptr;

    void Fill(const WalletHistoryRecord& record);
};

}  // namespace Korvane::UI
