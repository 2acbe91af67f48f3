#pragma once
// A bonus earned from a referred player's race.
#include "api/records/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Korvane {

struct ReferralBonusHistoryRecord {
    int64_t WalletHistoryId{};
    int64_t Amount{};     ///< rupees
    int32_t CreatedAt{};  ///< Unix time, seconds
    int64_t PlayerId{};
    std::string PlayerName;

    bool operator==(const ReferralBonusHistoryRecord&) const = default;
};
KV_JSON_RECORD(ReferralBonusHistoryRecord, (WalletHistoryId, "wallet_history_id"),
               (Amount, "amount"), (CreatedAt, "created_at"), (PlayerId, "player_id"),
               (PlayerName, "player_name"));

}  // namespace Korvane
