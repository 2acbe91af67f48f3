#pragma once
// The bonuses earned from referred players' races, one server page at a time.
#include "screens/common/HistoryPopup.h"

namespace Korvane::UI {

class ReferralRecordPopup : public HistoryPopup {
protected:
    void Load() override;
};

}  // namespace Korvane::UI
